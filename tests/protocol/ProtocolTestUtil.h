#pragma once

#include "common/RelationRow.h"
#include "link/Frame.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zarvo::test {

// "01 C1 3A" -> bytes; blanks are ignored.
QByteArray hex(const char* text);
QByteArray repeated(quint8 byte, int count);

RelationRow callRow(const QString& code, const QString& key, const QString& name,
                    const QString& display, const QString& folder, const QString& mp3);
RelationRow cancelOthersRow(const QString& code, const QString& key,
                            std::array<QString, 5> cancels);

// The reply frames a host sends for an image, as the upload reads them: 00 55 AA 02 C2 L,
// frame count, sequence, piece, checksum (the data part as ChunkFrame::data gives it).
std::vector<Report> uploadReplies(const QByteArray& image);

// A report from raw bytes (report ID first); the rest zero.
Report reportOf(const QByteArray& bytes);

}  // namespace zarvo::test

/*
 * Builds the bytes, rows and reports that protocol tests use as input and as expected values. Type
 * and file name of the rows are fixed here, so a test passes only what it varies.
 */
#include "protocol/ProtocolTestUtil.h"

#include "protocol/ChunkFrame.h"

#include <algorithm>

namespace zarvo::test {

QByteArray hex(const char* text) {
    QByteArray t(text);
    t.replace(' ', "");
    return QByteArray::fromHex(t);
}

QByteArray repeated(quint8 byte, int count) {
    return QByteArray(count, static_cast<char>(byte));
}

RelationRow callRow(const QString& code, const QString& key, const QString& name,
                    const QString& display, const QString& folder, const QString& mp3) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("呼叫");
    r.name = name;
    r.display = display;
    r.folder = folder;
    r.mp3Name = mp3;
    r.fileName = QStringLiteral("F1");
    return r;
}

RelationRow cancelOthersRow(const QString& code, const QString& key,
                            std::array<QString, 5> cancels) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("取消其他");
    r.cancels = cancels;
    r.fileName = QStringLiteral("F1");
    return r;
}

// Frames count from 1, as ChunkFrame::data expects. An image of 60 bytes gives two reports, an
// empty image none.
std::vector<Report> uploadReplies(const QByteArray& image) {
    std::vector<Report> out;
    const int frames = static_cast<int>(ChunkFrame::frameCount(image.size()));
    for (int k = 1; k <= frames; ++k)
        out.push_back(makeReplyReport(cmd::kUploadTable, ChunkFrame::data(image, k)));
    return out;
}

Report reportOf(const QByteArray& bytes) {
    // Zeroed first, so the bytes behind a short input are 0; input longer than a report is cut
    // off.
    Report r{};
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), kReportSize), r.begin());
    return r;
}

}  // namespace zarvo::test

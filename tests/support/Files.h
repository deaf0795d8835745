#pragma once

#include <QByteArray>
#include <QString>

namespace zarvo::test {

// The bytes of the file at path; empty when it cannot be opened.
QByteArray readAll(const QString& path);

// The bytes of the file at path; "(none)" when it cannot be opened, so that a missing file
// differs from an empty one.
QByteArray readAllOrNone(const QString& path);

// Writes bytes to the file at path, making its folder first; the test fails when any of it
// cannot be written. Returns path.
QString writeAll(const QString& path, const QByteArray& bytes);

}  // namespace zarvo::test

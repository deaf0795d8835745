/*
 * Reads and writes whole files for tests, reporting write failures through gtest expectations.
 */
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zarvo::test {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readAllOrNone(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QString writeAll(const QString& path, const QByteArray& bytes) {
    // EXPECT lets the function go on after a failure, so path is returned even then.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path())) << qPrintable(path);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    EXPECT_EQ(f.write(bytes), bytes.size()) << qPrintable(path);
    // QFile buffers writes, so a full disk may show only here.
    EXPECT_TRUE(f.flush()) << qPrintable(path);
    return path;
}

}  // namespace zarvo::test

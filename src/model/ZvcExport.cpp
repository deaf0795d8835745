#include "model/ZvcExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zarvo {

namespace {

bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) return false;
    // commit() does not see a failure of the final flush, so flush first and check.
    return f.flush() && f.commit();
}

}  // namespace

QByteArray zvcContent(const QString& programFolder) {
    QByteArray out = kZvcHeader;
    QFile set(QDir(programFolder).filePath(QStringLiteral("set.txt")));
    if (set.open(QIODevice::ReadOnly)) out += set.read(kZvcSetTextLimit);
    return out;
}

QString zvcCopyPath(const QString& path, const QString& programFolder) {
    QString base = QFileInfo(path).fileName();
    base.chop(4);
    if (base.isEmpty()) return {};
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + base + QLatin1Char('/') + base + QStringLiteral(".zvc");
}

bool writeZvc(const QString& path, const QString& programFolder, Prompter& prompter) {
    const QByteArray bytes = zvcContent(programFolder);
    if (path.isEmpty() || !writeWhole(path, bytes)) {
        prompter.show(QStringLiteral("文件写入失败!"), QStringLiteral("无法保存"), MsgIcon::Error);
        return false;
    }
    // The copy beside the program is a convenience; it is written from the same bytes rather
    // than copied, so saving straight into that place cannot delete the export itself.
    const QString copy = zvcCopyPath(path, programFolder);
    if (!copy.isEmpty()) writeWhole(copy, bytes);
    prompter.show(QStringLiteral("文件保存成功！"), QStringLiteral("保存成功"),
                  MsgIcon::Information);
    return true;
}

}  // namespace zarvo

#include "model/ZvcExport.h"

#include "common/RegularFile.h"
#include "model/ConfigNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

std::optional<QByteArray> zvcContent(const QString& programFolder, QString* error) {
    QByteArray out = kZvcHeader;
    const QString path = QDir(programFolder).filePath(QStringLiteral("set.txt"));
    if (!QFileInfo::exists(path)) return out;
    RegularFile set;
    const RegularFile::Status status = set.open(path);
    std::optional<QByteArray> text;
    if (status == RegularFile::Status::Ok) {
        set.seek(0);
        QByteArray bytes(std::min(set.size(), kZvcSetTextLimit), Qt::Uninitialized);
        if (set.read(bytes.data(), bytes.size()) == bytes.size()) text = bytes;
    }
    if (!text) {
        if (error) {
            *error =
                status == RegularFile::Status::NotRegular
                    ? QCoreApplication::translate("ZvcExport", "文件 %1 不是普通文件，不能读取！")
                          .arg(path)
                    : QCoreApplication::translate("ZvcExport", "无法读取文件 %1 ！").arg(path);
        }
        return std::nullopt;
    }
    return out + *text;
}

QString zvcCopyPath(const QString& path, const QString& programFolder) {
    QString base = QFileInfo(path).fileName();
    base.chop(4);
    // "..abcd" would give "..", and the copy would land beside the program folder.
    if (base.isEmpty() || !isSinglePathComponent(base)) return {};
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + base + QLatin1Char('/') + base + QStringLiteral(".zvc");
}

ZvcWriteResult writeZvc(const QString& path, const QString& programFolder) {
    const QString cannotSave = QCoreApplication::translate("ZvcExport", "无法保存");
    QString unreadable;
    const std::optional<QByteArray> content = zvcContent(programFolder, &unreadable);
    if (!content) return {false, {unreadable, cannotSave, MsgIcon::Error}};
    const QByteArray& bytes = *content;
    if (path.isEmpty() || !writeWhole(path, bytes)) {
        return {false,
                {QCoreApplication::translate("ZvcExport", "文件写入失败!"), cannotSave,
                 MsgIcon::Error}};
    }
    // The copy beside the program is a convenience; it is written from the same bytes rather
    // than copied, so saving straight into that place cannot delete the export itself.
    const QString copy = zvcCopyPath(path, programFolder);
    if (!copy.isEmpty()) writeWhole(copy, bytes);
    return {true,
            {QCoreApplication::translate("ZvcExport", "文件保存成功！"),
             QCoreApplication::translate("ZvcExport", "保存成功"), MsgIcon::Information}};
}

}  // namespace zarvo

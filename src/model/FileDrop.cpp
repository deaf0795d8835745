/*
 * Sorts a drop into one of three outcomes by ruling out cases in turn: items that are not local,
 * several items, something that is no file, and then the extension against the place it landed.
 */
#include "model/FileDrop.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarvo {

namespace {
FileDrop refused(const char* text, const QString& name = QString()) {
    FileDrop d;
    QString word = QCoreApplication::translate("FileDrop", text);
    // Only texts with a %1 come with a name; the default kind is already Refuse, so the word alone
    // completes the result.
    if (!name.isEmpty()) word = word.arg(name);
    d.word = word;
    return d;
}
}  // namespace

FileDrop FileDrop::decide(const QStringList& localPaths, int slot) {
    if (localPaths.isEmpty() || localPaths.contains(QString()))
        return refused(QT_TRANSLATE_NOOP("FileDrop", "只能放入本机上的文件"));
    if (localPaths.size() > 1)
        return refused(QT_TRANSLATE_NOOP("FileDrop", "一次只能放入一个文件"));
    const QString& path = localPaths.constFirst();
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (!info.isFile())
        return refused(QT_TRANSLATE_NOOP("FileDrop", "不是文件：%1"), info.fileName());
    FileDrop d;
    d.path = path;
    // A slot settles the case alone: a .csv dropped on one is refused here and never reaches the
    // import branch.
    if (slot >= 0) {
        if (suffix != QStringLiteral("mp3"))
            return refused(QT_TRANSLATE_NOOP("FileDrop", "语音文件只能是 MP3 文件：%1"),
                           info.fileName());
        d.kind = Kind::FillSlot;
        d.slot = slot;
        return d;
    }
    if (suffix == QStringLiteral("csv") || suffix == QStringLiteral("json")) {
        d.kind = Kind::ImportTable;
        return d;
    }
    if (suffix == QStringLiteral("mp3"))
        return refused(QT_TRANSLATE_NOOP("FileDrop", "请把 MP3 文件放到一个语音文件按钮上"));
    return refused(QT_TRANSLATE_NOOP("FileDrop", "不能放入此类文件：%1"), info.fileName());
}

}  // namespace zarvo

#include "model/ConfigNames.h"

#include <QCoreApplication>

namespace zarvo {

bool isSinglePathComponent(const QString& name) {
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString unsafeConfigNameMessage(const QString& name) {
    if (name.isEmpty() || isSinglePathComponent(name)) return {};
    return QCoreApplication::translate("ConfigNames",
                                       "文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！");
}

}  // namespace zarvo

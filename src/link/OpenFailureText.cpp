/*
 * Builds the message shown when a listed host cannot be opened. openFailureText picks one of three
 * texts: the system's reason when the failure was not a denial, a request to reload the udev rules
 * when the rule already lies in a rules folder, or else the commands that install it first.
 */
#include "link/OpenFailureText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarvo {

namespace {
const char* const kRuleName = "70-zarvo-host.rules";
}

bool isInUdevRulesFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // The folder must match exactly, so /etc/udev/rules.d/sub/a.rules gives false. The file itself
    // need not exist, since the path is compared as text.
    return folder == QLatin1String("/etc/udev/rules.d") ||
           folder == QLatin1String("/usr/lib/udev/rules.d") ||
           folder == QLatin1String("/lib/udev/rules.d");
}

QString openFailureText(const QString& node, OpenFailure failure, const QString& reason,
                        const QString& udevRule) {
    const QString heading = QCoreApplication::translate("HostLink", "无法打开通信端口") + QLatin1Char('\n');
    if (failure != OpenFailure::Denied) {
        return heading +
               QCoreApplication::translate("HostLink", "设备 %1 无法打开：%2").arg(node, reason);
    }
    // With no path known the bare file name stands in, and the folder check resolves it against
    // the current directory.
    const QString rule = udevRule.isEmpty() ? QLatin1String(kRuleName) : udevRule;
    if (isInUdevRulesFolder(rule)) {
        // Installed where udev reads it: only the running udev has not read it yet.
        return heading + QCoreApplication::translate(
                             "HostLink",
                             "没有权限访问设备 %1。\n"
                             "udev 规则 %2 已安装，请让 udev 重新读取规则，然后重新插入主机：\n"
                             "sudo udevadm control --reload-rules && sudo udevadm trigger")
                             .arg(node, rule);
    }
    return heading + QCoreApplication::translate(
                         "HostLink",
                         "没有权限访问设备 %1。\n"
                         "请安装随程序提供的 udev 规则 %2，然后重新插入主机：\n"
                         "sudo install -m 644 %2 /etc/udev/rules.d/\n"
                         "sudo udevadm control --reload-rules && sudo udevadm trigger")
                         .arg(node, rule);
}

}  // namespace zarvo

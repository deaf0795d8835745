/*
 * Puts together a support text from the link's facts and the log lines the caller passes in, saves
 * it and tells the user how that went. SaveSupportLog only asks for a path and hands it to
 * WriteSupportLog, which gathers the facts, has supportLogText lay them out and writes the
 * resulting bytes in one call. The layout reads nothing but the facts it is given, so it needs no
 * workspace and no open host.
 */
#include "operations/SupportLog.h"

#include "BuildConfig.h"
#include "common/WriteFailure.h"
#include "operations/SaveDialog.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

// toUpper runs over the whole string, so the prefix comes out with a capital X too: 0x4d gives
// 0X004D.
QString hex4(quint16 value) {
    return QStringLiteral("0X%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QByteArray supportLogText(const SupportLogFacts& facts) {
    QStringList out;
    out << QCoreApplication::translate("SupportLog", "Zarvo 通信记录");
    out << QCoreApplication::translate("SupportLog", "版本：%1").arg(facts.version);
    out << QCoreApplication::translate("SupportLog", "日期：%1")
               .arg(facts.when.toString(Qt::ISODate));
    if (facts.host) {
        const HidDeviceInfo& h = *facts.host;
        out << QCoreApplication::translate("SupportLog", "主机：已连接");
        out << QCoreApplication::translate("SupportLog", "  设备节点：%1").arg(h.path);
        out << QCoreApplication::translate("SupportLog", "  厂商 ID：%1").arg(hex4(h.vendorId));
        out << QCoreApplication::translate("SupportLog", "  产品 ID：%1").arg(hex4(h.productId));
        out << QCoreApplication::translate("SupportLog", "  版本号：%1").arg(h.release);
        out << QCoreApplication::translate("SupportLog", "  制造商：%1").arg(h.manufacturer);
        out << QCoreApplication::translate("SupportLog", "  产品：%1").arg(h.product);
        out << QCoreApplication::translate("SupportLog", "  报告长度：输入 %1 字节，输出 %2 字节")
                   .arg(facts.inputReportLength)
                   .arg(facts.outputReportLength);
    } else {
        out << QCoreApplication::translate("SupportLog", "主机：未连接");
    }
    // The empty string makes a blank line between the facts and the log.
    out << QString() << QCoreApplication::translate("SupportLog", "测试数据：");
    // A log line may hold line breaks of its own (the closing line of a search does).
    for (const QString& line : facts.lines) {
        QString plain = line;
        // Carriage returns go first, as one after the last line break would hide that break from
        // endsWith. Breaks inside the line stay: "a\r\nb\r\n" becomes "a\nb" and fills two lines
        // of the file.
        plain.remove(QLatin1Char('\r'));
        while (plain.endsWith(QLatin1Char('\n'))) plain.chop(1);
        out << plain;
    }
    // join puts breaks only between the lines, so the last one gets its own here.
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool WriteSupportLog(Workspace& ws, const QStringList& lines, const QString& path) {
    // SaveSupportLog passes the dialog's answer on unchecked; an empty path ends here without a
    // message.
    if (path.isEmpty()) return false;
    SupportLogFacts facts;
    facts.version = QString::fromLatin1(build::kVersion);
    // With its offset from UTC, so support reads the time right from any time zone.
    const QDateTime now = QDateTime::currentDateTime();
    // Qt::ISODate writes no offset for a plain local time; the converted value carries one, such
    // as +08:00.
    facts.when = now.toOffsetFromUtc(now.offsetFromUtc());
    facts.host = ws.link.openHost();
    facts.inputReportLength = ws.link.InputReportLength;
    facts.outputReportLength = ws.link.OutputReportLength;
    facts.lines = lines;
    const QByteArray bytes = supportLogText(facts);

    QString cause;
    if (!writeWholeFile(path, bytes, &cause)) {
        // Both values go into one arg call, so a path that holds %2 is not mistaken for the place
        // of the cause.
        ws.prompter.show(QCoreApplication::translate("SupportLog", "通信记录写入失败：%1（%2）")
                             .arg(path, cause),
                         kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.prompter.show(QCoreApplication::translate("SupportLog", "通信记录已保存：%1").arg(path),
                     kAppTitle);
    return true;
}

bool SaveSupportLog(Workspace& ws, const QStringList& lines) {
    const QString path = AskSavePath(ws, SavedKind::SupportLog,
                                     QCoreApplication::translate("SupportLog", "文本文件 (*.txt)"),
                                     QStringLiteral("txt"));
    return WriteSupportLog(ws, lines, path);
}

}  // namespace zarvo

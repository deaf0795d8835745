/*
 * Turns a stored configuration file into a printable PDF sheet. WriteCurrentSiteSheet first asks
 * HasSheetToPrint, then the save dialog, and hands the chosen path to WriteSiteSheet, which builds
 * the sheet through siteSheetOf and shows the result.
 */
#include "operations/SiteSheetExport.h"

#include "model/ParameterProfile.h"
#include "model/SiteSheetPdf.h"
#include "operations/SaveDialog.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>

namespace zarvo {

namespace {}  // namespace

// The time of day comes from the workspace's clock but the date from the PC's through QDate, so a
// workspace clock set to another day does not change the sheet's date.
SiteSheet siteSheetOf(Workspace& ws, const QString& name) {
    return buildSiteSheet(name, ws.store.SelectFileRows(name),
                          ParameterProfile::read(ws.settings, ws.clock.timeOfDay()),
                          QDate::currentDate());
}

bool WriteSiteSheet(Workspace& ws, const QString& name, const QString& path) {
    // The cast fails for a plain QCoreApplication, as a console program may have, and for no
    // application at all.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        ws.prompter.show(QCoreApplication::translate(
                             "SiteSheetExport",
                             "无法生成 PDF：没有可用的图形平台（需要 Qt 的 offscreen 插件），"
                             "未写入任何文件。"),
                         kAppTitle, MsgIcon::Error);
        return false;
    }
    const QString failure = writeSiteSheetPdf(siteSheetOf(ws, name), path);
    // writeSiteSheetPdf returns the cause of a failure; an empty string means the file was
    // written.
    if (!failure.isEmpty()) {
        ws.prompter.show(QCoreApplication::translate("SiteSheetExport", "对照表写入失败：%1（%2）")
                             .arg(path, failure),
                         kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.prompter.show(QCoreApplication::translate("SiteSheetExport", "对照表已保存到 %1").arg(path),
                     kAppTitle);
    return true;
}

bool HasSheetToPrint(Workspace& ws) {
    if (!ws.currentName().isEmpty()) return true;
    ws.prompter.show(
        QCoreApplication::translate("SiteSheetExport", "请先新建或打开一个配置文件再打印对照表！"),
        kAppTitle);
    return false;
}

bool WriteCurrentSiteSheet(Workspace& ws) {
    if (!HasSheetToPrint(ws)) return false;
    const QString pdf = QStringLiteral("pdf");
    const QString path = AskSavePath(
        ws, SavedKind::SiteSheet, QCoreApplication::translate("SiteSheetExport", "PDF 文件(*.pdf)"),
        pdf, CurrentFileNameWith(ws, pdf));
    if (path.isEmpty()) return false;
    return WriteSiteSheet(ws, ws.currentName(), path);
}

}  // namespace zarvo

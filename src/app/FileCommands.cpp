/*
 * Fills the file menu and leads its items from the click to the operations that do the work. Most
 * handlers keep one order: end the open cell editor and give up if that fails, ask for a name,
 * path or options, then run the operation on the workspace. importTableFrom() is shared by the
 * table import and the restoring of a host backup. The submenu of recent files is rebuilt from the
 * stored list each time it is about to open.
 */
#include "app/FileCommands.h"

#include "app/CCreateDlg.h"
#include "app/GridView.h"
#include "app/ManageFilesDlg.h"
#include "model/RecentFiles.h"
#include "model/SiteSheetPdf.h"
#include "operations/AllTablesBackup.h"
#include "operations/ConfigFiles.h"
#include "operations/HostBackup.h"
#include "operations/RecentFileOpening.h"
#include "operations/SaveCommands.h"
#include "operations/SitePacking.h"
#include "operations/SiteSheetExport.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace zarvo {

FileCommands::FileCommands(const CommandContext& context, QMenuBar& bar)
    : QObject(&context.window), m_c(context) {
    CommandTable& c = m_c.commands;
    Workspace& ws = m_c.ws;
    QMenu* file = bar.addMenu(tr("文件(&F)"));
    c.add(file, tr("新建\tCtrl+N"), CmdNew, [this] { onNew(); });
    c.add(file, tr("打开\tCtrl+O"), CmdOpen, [this] { onOpen(); });
    m_recent = file->addMenu(tr("最近打开"));
    m_recent->setObjectName(QStringLiteral("recentFiles"));
    connect(m_recent, &QMenu::aboutToShow, this, &FileCommands::fillRecentMenu);
    // This first fill also sets whether the submenu is enabled, before it has ever been opened.
    fillRecentMenu();
    file->addSeparator();
    // Capturing the local reference binds the lambda to the workspace itself, so it stays valid
    // after the constructor returns.
    c.add(file, tr("保存 zvc 文件\tCtrl+S"), CmdSave, [&ws] { Save(ws); });
    c.add(file, tr("zvc 文件另存为…\tCtrl+Shift+S"), CmdSaveAs, [&ws] { SaveAs(ws); });
    file->addSeparator();
    c.add(file, tr("导出表格…"), CmdExportTable, [this] { onExportTable(); });
    c.add(file, tr("导入表格…"), CmdImportTable, [this] { onImportTable(); });
    c.add(file, tr("打印对照表…"), CmdPrintSheet, [this] { onPrintSheet(); });
    c.add(file, tr("管理配置文件…"), CmdManageFiles, [this] { onManageFiles(); });
    c.add(file, tr("备份全部…"), CmdBackupAll, [this] { onBackupAll(); });
    c.add(file, tr("恢复全部备份…"), CmdRestoreAll, [this] { onRestoreAll(); });
    c.add(file, tr("恢复主机备份…"), CmdRestoreBackup, [this] { onRestoreBackup(); });
    c.add(file, tr("打包配置文件…"), CmdPackSite, [this] { onPackSite(); });
    c.add(file, tr("打开配置包…"), CmdUnpackSite, [this] { onUnpackSite(); });
    file->addSeparator();
    // Ctrl+X is Cut in every text field of the window.
    c.add(file, tr("退出\tCtrl+Q"), CmdExit, [this] { m_c.window.close(); });
}

void FileCommands::onNew() {
    // An edit still open would not be in the table yet when another file takes its place, so the
    // command stops if the edit cannot be ended.
    if (!m_c.grid.commitOpenEditor()) return;
    if (const std::optional<QString> name =
            CCreateDlg::askName(m_c.ws, NameChoice::Mode::New, &m_c.window))
        NewFile(m_c.ws, *name);
}

void FileCommands::onOpen() {
    if (!m_c.grid.commitOpenEditor()) return;
    if (const std::optional<QString> name =
            CCreateDlg::askName(m_c.ws, NameChoice::Mode::Open, &m_c.window)) {
        // A name enters the recent list only if its file was really opened.
        if (OpenFile(m_c.ws, *name)) NoteOpenedFile(m_c.ws, *name);
    }
}

void FileCommands::fillRecentMenu() {
    m_recent->clear();
    const QStringList names = RecentFiles(m_c.ws.settings, m_c.ws.programFolder).names();
    for (int i = 0; i < names.size(); ++i) {
        // The number is the item's key; a name's own '&' is no key.
        QString shown = names[i];
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first name, if it is "A&B", becomes "&1 A&&B" and is shown as "1 A&B" with 1 as its
        // key. The name is put in last, so a percent sign in it is not taken for a place marker.
        QAction* a = m_recent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setData(names[i]);
        // The name is captured by value, because the list it comes from ends with this function.
        connect(a, &QAction::triggered, this, [this, name = names[i]] { onOpenRecent(name); });
    }
    m_recent->setEnabled(!names.isEmpty());
}

void FileCommands::onOpenRecent(const QString& name) {
    // The menu can be used while the workspace is busy with a job, so that is tested before the
    // grid is touched.
    if (m_c.ws.working() || !m_c.grid.commitOpenEditor()) return;
    const QString word = OpenRecentFile(m_c.ws, name);
    if (!word.isEmpty()) Q_EMIT statusWord(word);
    fillRecentMenu();
}

void FileCommands::onExportTable() {
    if (!m_c.grid.commitOpenEditor()) return;
    ExportCurrentTable(m_c.ws);
}

void FileCommands::onPrintSheet() {
    Workspace& ws = m_c.ws;
    if (!HasSheetToPrint(ws)) return;
    // Without a printer the question is skipped and the PDF is written, just as after the answer
    // 否.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        const MsgResult where =
            ws.prompter.show(tr("是否用打印机打印对照表？选择“否”则保存为 PDF 文件。"), kAppTitle,
                             MsgIcon::Information, MsgButtons::YesNoCancel);
        if (where == MsgResult::Cancel) return;
        if (where == MsgResult::Yes) {
            QPrinter printer;
            QPrintDialog print(&printer, &m_c.window);
            if (print.exec() == QDialog::Accepted)
                paintSiteSheet(siteSheetOf(ws, ws.currentName()), printer);
            // Once the user has chosen the printer, cancelling the print dialog ends the command;
            // no PDF is written instead.
            return;
        }
    }
    WriteCurrentSiteSheet(ws);
}

void FileCommands::onImportTable() {
    if (!m_c.grid.commitOpenEditor()) return;
    importTableFrom(AskTableImportPath(m_c.ws));
}

void FileCommands::importTableFrom(const QString& path) {
    // A path can come here without passing onImportTable(), as with a file dropped on the window,
    // so the editor is ended here too. When it has been ended already, the second call finds
    // nothing open. An empty path means that none was chosen.
    if (path.isEmpty() || m_c.ws.working() || !m_c.grid.commitOpenEditor()) return;
    const std::optional<QString> name =
        CCreateDlg::askName(m_c.ws, NameChoice::Mode::New, &m_c.window);
    // The name and the options are both asked for before the import starts, so leaving either
    // dialog means that nothing is imported.
    if (!name) return;
    if (const std::optional<ImportOptions> options = AskImportOptions(m_c.ws, path))
        ImportTable(m_c.ws, path, *name, *options);
}

void FileCommands::onManageFiles() {
    if (!m_c.grid.commitOpenEditor()) return;
    ManageFilesDlg dlg(m_c.ws, &m_c.window);
    dlg.exec();
}

void FileCommands::onBackupAll() {
    if (!m_c.grid.commitOpenEditor()) return;
    // The flag tells the two uses of the path question apart: true here for the export, false in
    // onRestoreAll() for the import.
    ExportAllTables(m_c.ws, AskAllTablesPath(m_c.ws, true));
}

void FileCommands::onRestoreAll() {
    if (!m_c.grid.commitOpenEditor()) return;
    ImportAllTables(m_c.ws, AskAllTablesPath(m_c.ws, false));
}

void FileCommands::onRestoreBackup() {
    Workspace& ws = m_c.ws;
    if (!m_c.grid.commitOpenEditor()) return;
    const QStringList backups = ListHostBackups(ws.programFolder);
    if (backups.isEmpty()) {
        ws.prompter.show(tr("没有主机备份。"), kAppTitle, MsgIcon::Information);
        return;
    }
    // Each offered with the serial of the host it came from.
    QStringList labels;
    // The labels keep the order of the backups, since the position of the chosen one is used below
    // to find its backup.
    for (const QString& b : backups) labels << hostBackupLabel(b);
    bool chosen = false;
    const QString label =
        QInputDialog::getItem(&m_c.window, tr("恢复主机备份"),
                              tr("选择一个主机备份（最新的在前）："), labels, 0, false, &chosen);
    // The third label, for example, is at 2 and leads to backups[2]. The flag has to be tested as
    // well, because a cancelled dialog still returns the label it started with.
    const qsizetype at = labels.indexOf(label);
    if (!chosen || at < 0) return;
    importTableFrom(hostBackupPath(ws.programFolder, backups[at]));
}

void FileCommands::onPackSite() {
    if (!m_c.grid.commitOpenEditor()) return;
    PackCurrentSite(m_c.ws);
}

void FileCommands::onUnpackSite() {
    Workspace& ws = m_c.ws;
    if (!m_c.grid.commitOpenEditor()) return;
    const QString path = AskSiteArchivePath(ws);
    if (path.isEmpty()) return;
    const std::optional<QString> name = CCreateDlg::askName(ws, NameChoice::Mode::New, &m_c.window);
    if (!name) return;
    // The unpacking runs only when archive, name and options have all been given; leaving any of
    // the three questions ends the command before it.
    if (const std::optional<ImportOptions> options = AskUnpackOptions(ws))
        UnpackSite(ws, path, *name, *options);
}

}  // namespace zarvo

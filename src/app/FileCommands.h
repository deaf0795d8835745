#pragma once

#include "app/CommandTable.h"

#include <QObject>

class QMenu;
class QMenuBar;

namespace zarvo {

// The 文件 menu: the configuration files and their tables, the backups of all of them and of
// the host, the site sheet, and 退出 (the command line's table commands).
class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(const CommandContext& context, QMenuBar& bar);

    // 文件 → 最近打开, listed anew each time it opens.
    QMenu* recentMenu() const { return m_recent; }
    // 导入表格… of a file already chosen (dropped on the window, or a host backup chosen in
    // 恢复主机备份…): the name dialog, the import's questions, the import.
    void importTableFrom(const QString& path);

Q_SIGNALS:
    // A word for the status row (a recent name that no longer exists).
    void statusWord(const QString& word);

private:
    void fillRecentMenu();
    void onOpenRecent(const QString& name);
    void onNew();
    void onOpen();
    void onExportTable();
    void onImportTable();
    // 打印对照表…: to a printer where one exists and the user wants it, else to a PDF.
    void onPrintSheet();
    void onManageFiles();
    void onBackupAll();
    void onRestoreAll();
    void onRestoreBackup();
    // 打包配置文件… / 打开配置包…: the current file as one site archive, and a new file from one.
    void onPackSite();
    void onUnpackSite();

    CommandContext m_c;
    QMenu* m_recent = nullptr;
};

}  // namespace zarvo

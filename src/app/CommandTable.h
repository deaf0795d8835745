#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace zarvo {

class GridView;
class SideWindows;
class Workspace;

// The menu commands and the window's other commands, by their numbers.
enum MenuCommand : int {
    CmdNew = 32778,
    CmdOpen = 32780,
    CmdExit = 32786,
    CmdSystemParameters = 32839,
    CmdUploadBackup = 32791,
    CmdDownloadTable = 32792,
    CmdInitHost = 32830,
    CmdReadVersion = 32844,
    CmdUpgrade = 32842,
    CmdHelp = 32828,
    CmdAbout = 32827,
    CmdSave = 32784,
    CmdSaveAs = 32785,
    CmdExportTable = 32850,
    CmdImportTable = 32851,
    CmdFindHost = 32823,
    CmdSearchA = 32825,
    CmdSearchB = 32837,
    CmdSearchResult = 32835,
    CmdDeleteMp3 = 32810,
    CmdDeleteMp3Cancel = 32811,
    CmdDeleteSelectedCaller = 32820,
    CmdDeleteAllCallers = 32821,
    CmdRowMenuCancel = 32817,
    CmdContinuousLearn = 32852,
    CmdLanguageAuto = 33000,
    CmdLanguageChinese = 33001,
    CmdLanguageEnglish = 33002,
    CmdUndo = 32920,
    CmdRedo = 32921,
    CmdFind = 32922,
    CmdSetSelectedRows = 32940,
    CmdPrintSheet = 32941,
    CmdManageFiles = 32960,
    CmdBackupAll = 32961,
    CmdRestoreAll = 32962,
    CmdSaveSupportLog = 32980,
    CmdCheckTable = 32900,
    CmdCompareWithHost = 32901,
    CmdRestoreBackup = 32902,
    CmdPackSite = 32963,
    CmdUnpackSite = 32964,
    // 获取特征码 and 设置对应关系 (buttons 1066 and 1026) as the toolbar runs them.
    CmdLearnCaller = 32990,
    CmdSetCorrespondence = 32991,
    CmdChooseHost = 32903,
};

// The window's commands by their numbers; each menu's command file adds its own.
class CommandTable {
public:
    CommandTable(Workspace& ws, QWidget& window);

    // Adds a command to menu, or without a menu item when menu is nullptr. The keys a menu item
    // shows after its tab are the keys that run it. Nothing starts while work runs: it lets the
    // window's events run, a key press included; nor one that needs the whole table while the
    // table is read (mayRun).
    QAction* add(QMenu* menu, const QString& text, int command, std::function<void()> handler);
    QAction* action(int command) const { return m_actions.value(command); }

    // False for a command that needs every row of the open file (check, download, compare,
    // export, the sheet, find, 设置所选行) while its rows are still being read: the user is
    // told so (Workspace::wholeTableReady). Every command, whatever starts it, asks here.
    static bool mayRun(Workspace& ws, int command);

    // While a host job runs, every command that uses the host link or writes the open file is
    // disabled; those that only look (find, help, the search result, the check, the export,
    // the language) stay. An action keeps its own enabled state underneath and shows it again
    // when the job ends.
    void setHostJobRunning(bool running);
    static bool availableDuringHostJob(int command);

private:
    Workspace& m_ws;
    QWidget& m_window;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_hostJobGroup;
};

// What the commands of the menus work on.
struct CommandContext {
    Workspace& ws;
    // The main window: the dialogs the commands open are its children.
    QWidget& window;
    GridView& grid;
    SideWindows& side;
    CommandTable& commands;
};

}  // namespace zarvo

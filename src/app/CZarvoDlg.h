#pragma once

#include "app/ControlIds.h"
#include "app/TestAreaToggle.h"
#include "model/WindowPlacement.h"
#include "operations/HostPresence.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSlider;

namespace zarvo {

class CErrorDlg;
class CProgressDlg;
class CSearchDlg;
class FindDlg;
struct TransferStatus;
class GridView;
class HelpWindow;
class ListLogSink;
class QtFilePicker;
class QtPrompter;
class ResultListDlg;
class SlotButton;
class TestAreaKeyFilter;
class UdevRemovalMonitor;
class Workspace;

// Dialog 102, the program's one long-lived window. It shows the Workspace's state and forwards
// every click, menu command and timer to the operations of the core; the only logic of its own
// is the host presence display and the test-area toggle.
class CZarvoDlg : public QDialog {
    Q_OBJECT
public:
    // Ports of the window that need its widgets: they are pointed at them once they exist.
    struct Attachments {
        ListLogSink* log = nullptr;
        QtPrompter* prompter = nullptr;
        QtFilePicker* files = nullptr;
        // The folder of the help documents; empty: the installed one, or the source tree's
        // when the program runs from its build tree.
        QString helpFolder;
    };

    // Menu commands and the window's other commands, by their numbers.
    enum Command {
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
    };

    static constexpr int kTestAreaShortening = 160;
    static constexpr int kTestAreaGrowth = 180;

    explicit CZarvoDlg(Workspace& ws, QWidget* parent = nullptr);
    CZarvoDlg(Workspace& ws, const Attachments& attachments, QWidget* parent = nullptr);
    ~CZarvoDlg() override;

    // A control by its identifier (ids::kGrid, ids::kKeyCount ...), nullptr when there is none.
    QWidget* control(int id) const;
    template <typename T>
    T* controlAs(int id) const {
        return qobject_cast<T*>(control(id));
    }
    QAction* action(int command) const { return m_actions.value(command); }
    GridView* grid() const { return m_grid; }
    QMenuBar* menuBar() const { return m_menuBar; }

    const TestAreaToggle& testArea() const { return m_toggle; }
    const HostPresence& presence() const { return m_presence; }
    int hostPresent() const { return m_presence.present() ? 1 : 0; }
    bool presenceTimerActive() const { return m_presence.searching(); }
    bool removalTimerActive() const { return m_presence.followingRemoval(); }
    bool searchTimerActive() const { return m_searchTimer.isActive(); }
    CErrorDlg* missingVoiceWindow() const;
    // The 取消 button of a running transfer; hidden otherwise.
    QPushButton* stopTransferButton() const { return m_stopTransfer; }
    CSearchDlg* searchResultWindow() const;
    // The list window of the last 检查对应关系表 or 与主机比较; nullptr once closed.
    ResultListDlg* resultListWindow() const;

    // Height of the window with the test area hidden, as at start.
    int hiddenTestAreaHeight() const;
    // The size the window opens with at 100 %: every control where the first layout had it.
    QSize defaultSize() const;
    // The part of the window (its own coordinates) that holds the voice slots and the buttons
    // around them: another window placed beside this one never covers it.
    QRect slotsAndButtonsArea() const;
    // Shows the window at its default size shrunk to the screen, copy (WindowCopy) steps away
    // from the first copy's place.
    void showOnScreen(int copy);
    // The side of the window that another window (the simulated host's panel) opens on: the
    // missing-voice window keeps off it.
    void reserveSide(placement::Side side) { m_reservedSide = side; }

public Q_SLOTS:
    // Escape never closes the window; only the close button and "退出" end it.
    void reject() override {}
    // Timer 5: search for the host until it is found.
    void presenceTick() { m_presence.tick(); }
    // A HID device went away: the display follows one second later (timer 10).
    void deviceRemoved() { m_presence.deviceRemoved(); }
    // Timer 10.
    void removalTick() { m_presence.removalTick(); }
    // Timer 20: runs the frequency search once.
    void searchTick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The first paint opens the store, once the window is on screen.
    void paintEvent(QPaintEvent* event) override;
    // The monitor of removed hidraw devices, started after the first paint or by the first
    // presence search, whichever comes first.
    void startRemovalMonitor();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildShortcuts();
    void initialise();
    void updateMinimumSize();

    QAction* addCommand(QMenu* menu, const QString& text, int command,
                        void (CZarvoDlg::*handler)());

    // Presence display.
    void showPresencePicture(int bitmapId);
    void showPresence(HostPresence::State state);

    // Test area.
    void applyTestAreaAction(TestAreaToggle::Action action);

    // Mirrors of the Workspace's state.
    void showPreviewState();
    void showSlotCaption(int index, const QString& text);
    void showMissingVoiceWindow();
    void showTransfer(const TransferStatus& status);
    // While work runs (Workspace::working) only its 取消 takes input.
    void showWorking(bool working);
    void placeBeside(QWidget* window) const;

    // Handlers.
    void onNew();
    void onOpen();
    void onExit();
    void onSystemParameters();
    void onUploadBackup();
    void onDownloadTable();
    void onInitHost();
    void onReadVersion();
    void onUpgrade();
    void onHelp();
    void onAbout();
    void onLanguageAuto();
    void onLanguageChinese();
    void onLanguageEnglish();
    void chooseLanguage(const QString& value);
    void markLanguage(const QString& setting);
    void onSaveSupportLog();
    void onSave();
    void onSaveAs();
    void onExportTable();
    // 打印对照表…: to a printer where one exists and the user wants it, else to a PDF.
    void onPrintSheet();
    void onImportTable();
    void onManageFiles();
    void onBackupAll();
    void onRestoreAll();
    void onSearchA();
    void onSearchB();
    void onSearchResult();
    void onContinuousLearn();
    void onUndo();
    void onRedo();
    void onFind();
    void onCheckTable();
    void onCompareWithHost();
    void onRestoreBackup();
    void showResultList(const QString& title, const QString& summary, const QStringList& lines);
    void onLearnCaller();
    void onSetCorrespondence();
    void onResetVoiceFiles();
    void onClearLog();
    void onWriteSerial();
    void onReadSerial();
    void onFindHost();
    void onGridClicked();
    void onGridRightClicked(const QPoint& globalPos);
    // 设置所选行… of the grid's menu: the dialog, then the edit over the selected rows.
    void setSelectedRows();
    void onSlotDoubleClicked(int index);
    void onSlotMenu(int index, const QPoint& globalPos);
    // The trackbar let go of the mouse with the pointer at screen x.
    void onTrackbarReleased(int pointerX);
    void writeKeyCount();

    Workspace& m_ws;
    Attachments m_attachments;
    QPointer<HelpWindow> m_help;
    // The control that had the keyboard when work began, given it back at the end.
    QPointer<QWidget> m_focusBeforeWork;

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    QWidget* m_testArea = nullptr;
    QWidget* m_slotGroup = nullptr;
    QWidget* m_previewGroup = nullptr;
    bool m_testAreaShown = false;
    QHash<int, QWidget*> m_controls;
    QHash<int, QAction*> m_actions;

    GridView* m_grid = nullptr;
    QComboBox* m_keyCount = nullptr;
    std::array<SlotButton*, 9> m_slotButtons{};
    QSlider* m_trackbar = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_presenceText = nullptr;
    QLabel* m_presencePicture = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stopTransfer = nullptr;
    bool m_storeRequested = false;
    QLabel* m_marker = nullptr;
    QListWidget* m_log = nullptr;
    QPushButton* m_clearLog = nullptr;

    HostPresence m_presence;
    QTimer m_searchTimer;  // timer 20

    TestAreaToggle m_toggle;
    TestAreaKeyFilter* m_keyFilter = nullptr;
    UdevRemovalMonitor* m_removalMonitor = nullptr;

    std::optional<placement::Side> m_reservedSide;
    QPointer<CErrorDlg> m_errorDlg;
    QPointer<CProgressDlg> m_progressDlg;
    QPointer<CSearchDlg> m_searchDlg;
    QPointer<FindDlg> m_findDlg;
    QPointer<ResultListDlg> m_resultList;
};

}  // namespace zarvo

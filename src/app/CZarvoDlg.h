#pragma once

#include "app/CommandTable.h"
#include "app/ControlIds.h"
#include "app/SideWindows.h"
#include "app/TestAreaToggle.h"
#include "model/WindowPlacement.h"
#include "operations/HostPresence.h"
#include "operations/HostSelection.h"

#include <QMainWindow>
#include <QPointer>

class QPushButton;

namespace zarvo {

class CErrorDlg;
class CommandToolBar;
class CSearchDlg;
class EditCommands;
class FileCommands;
class GridView;
class HelpCommands;
class HostCommands;
class ListLogSink;
class PreviewBar;
class QtFilePicker;
class QtPrompter;
class ResultListDlg;
class StatusRow;
class TableGroup;
class TestArea;
class TestAreaKeyFilter;
class UdevRemovalMonitor;
class Workspace;

// Window 102, the program's one long-lived window: a shell that holds its parts (the table's
// group, the preview bar, the status row, the test area), the commands of its menus and the
// windows it opens beside itself, and follows the host's presence and the work that runs. The
// only logic of its own is the test-area toggle and the refusal to close while work runs.
class CZarvoDlg : public QMainWindow {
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
    using enum MenuCommand;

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
    QAction* action(int command) const { return m_commands.action(command); }
    GridView* grid() const;
    CommandToolBar* toolBar() const { return m_toolBar; }

    const TestAreaToggle& testArea() const { return m_toggle; }
    const HostPresence& presence() const { return m_presence; }
    const HostSelection& hostSelection() const { return m_hostSelection; }
    int hostPresent() const { return m_presence.present() ? 1 : 0; }
    bool presenceTimerActive() const { return m_presence.searching(); }
    bool removalTimerActive() const { return m_presence.followingRemoval(); }
    bool searchTimerActive() const;
    CErrorDlg* missingVoiceWindow() const { return m_side.missingVoices(); }
    // The 取消 button of a running transfer; hidden otherwise.
    QPushButton* stopTransferButton() const;
    CSearchDlg* searchResultWindow() const { return m_side.searchResult(); }
    // The list window of the last 检查对应关系表 or 与主机比较; nullptr once closed.
    ResultListDlg* resultListWindow() const { return m_side.resultList(); }

    // Height of the window with the test area hidden, as at start.
    int hiddenTestAreaHeight() const;
    // The size the window opens with at 100 %: every control where the first layout had it.
    QSize defaultSize() const;
    // The part of the window (its own coordinates) that holds the voice slots and the buttons
    // around them: another window placed beside this one never covers it.
    QRect slotsAndButtonsArea() const;
    // Shows the window where it was left on the last close (SavedPlaces), else at its default
    // size in the screen's top left corner, shrunk to the screen, copy (WindowCopy) steps away
    // from the first copy's place.
    void showOnScreen(int copy);
    // The side of the window that another window (the simulated host's panel) opens on: the
    // missing-voice window keeps off it.
    void reserveSide(placement::Side side) { m_side.reserveSide(side); }

public Q_SLOTS:
    // Timer 5: search for the host until it is found.
    void presenceTick() { m_presence.tick(); }
    // A HID device went away: the display follows one second later (timer 10).
    void deviceRemoved() { m_presence.deviceRemoved(); }
    // The removal of a node: with several hosts attached, only the open host's counts.
    void nodeRemoved(const QString& devnode);
    // Timer 10.
    void removalTick() { m_presence.removalTick(); }
    // Timer 20: runs the frequency search once.
    void searchTick();

Q_SIGNALS:
    // The window was closed (the close button or 退出).
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first paint opens the store, once the window is on screen.
    void paintEvent(QPaintEvent* event) override;
    // Files dropped on the window (FileDrop): a table file is offered for import, an MP3 file
    // on a voice slot fills it, anything else is refused with a word in the status row.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The monitor of removed hidraw devices, started after the first paint or by the first
    // presence search, whichever comes first.
    void startRemovalMonitor();

private:
    void buildBody();
    void buildToolBar();
    // The toolbar's height while it is shown, else 0.
    int toolBarHeight() const;
    void followPresence();
    void applyTestAreaAction(TestAreaToggle::Action action);
    void updateMinimumSize();
    // The window's place and the grid's column widths into the profile, for the next start.
    void savePlaces();
    // While work runs (Workspace::working) only its 取消 takes input.
    void showWorking(bool working);
    // A host job began or ended (HostJobRunner::busyChanged).
    void showHostJob(bool running);

    Workspace& m_ws;
    Attachments m_attachments;
    CommandTable m_commands;
    SideWindows m_side;
    HostPresence m_presence;
    // Which of several hosts the host commands go to.
    HostSelection m_hostSelection;
    TestAreaToggle m_toggle;
    // The control that had the keyboard when work began, given it back at the end.
    QPointer<QWidget> m_focusBeforeWork;
    bool m_storeRequested = false;
    // 是 was answered to closing during a host job: the window closes when it ends.
    bool m_closeAfterJob = false;
    bool m_testAreaShown = false;

    QWidget* m_client = nullptr;
    TableGroup* m_table = nullptr;
    CommandToolBar* m_toolBar = nullptr;
    PreviewBar* m_preview = nullptr;
    StatusRow* m_status = nullptr;
    TestArea* m_testArea = nullptr;
    HostCommands* m_hostCommands = nullptr;
    FileCommands* m_fileCommands = nullptr;
    TestAreaKeyFilter* m_keyFilter = nullptr;
    UdevRemovalMonitor* m_removalMonitor = nullptr;
};

}  // namespace zarvo

#pragma once

#include "common/AudioPlayer.h"
#include "common/Clock.h"
#include "common/CrossThreadPorts.h"
#include "common/FilePicker.h"
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "common/TransactView.h"
#include "link/HidBackend.h"
#include "link/HostLink.h"
#include "model/CorrespondenceTable.h"
#include "model/CurrentFile.h"
#include "model/MissingVoiceList.h"
#include "model/PreviewController.h"
#include "model/VoiceSlots.h"
#include "operations/HostJobs.h"
#include "operations/TransferStatus.h"
#include "store/RelationStore.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <atomic>
#include <functional>

namespace zarvo {

class TableRead;

// The state the main window owns for the whole run: report buffers (in the link), the current
// configuration name, the program folder, the store connection, the grid, the voice slots, the
// preview and the missing-voice list. The window and the CLI each own one; every operation of
// the table, host and voice subsystems works on it.
//
// Threads: the workspace, its store, table, slots and profile belong to the thread that made it.
// Host operations run as jobs (runHostJob), in the window on a thread of their own: a job uses
// the link, the clock, the message boxes and the log (both forwarded to the owner's thread),
// the progress and the transfer's figures (signals), and reaches everything else through
// runOnOwnerThread.
class Workspace : public QObject, public TransactView {
    Q_OBJECT
    // Before the references below, which point at them.
    CrossThreadPrompter m_ownerPrompter;
    CrossThreadLog m_ownerLog;

public:
    struct Ports {
        Settings& settings;
        Prompter& prompter;
        LogSink& log;
        Clock& clock;
        FilePicker& files;
        AudioPlayer& audio;
        HidBackend& hid;
    };

    Workspace(const Ports& ports, const QString& programFolder, QObject* parent = nullptr);
    ~Workspace() override;

    Settings& settings;
    Prompter& prompter;
    LogSink& log;
    Clock& clock;
    FilePicker& files;

    HostLink link;
    RelationStore store;
    CorrespondenceTable table;
    VoiceSlots voiceSlots;  // "slots" is a Qt keyword
    PreviewController preview;
    MissingVoiceList missing;
    CurrentFile file;  // the current configuration file, its lock and the caption

    const QString programFolder;  // ends with '/'
    QString voiceOutputFolder;    // set by MakeVoiceFolder, ends with '/'
    QString keyCountText;         // text of combo box 1069
    QString exportPath;           // where Save writes the ".zvc" export; empty until the first

    // The changes to the current file that can be undone (TableChangeCommands). Emptied
    // whenever a file is made current or none is.
    QUndoStack undoStack;
    // The window reads a file in steps (LoadTable): at most `rows` rows a step, and a step
    // that has taken `budgetMs` milliseconds ends after its current query (0: no time limit),
    // so the window handles its events between two steps. None (rows 0) for the command line,
    // which reads the whole file at once.
    struct ReadSteps {
        int rows = 0;
        int budgetMs = 0;
    };
    ReadSteps readSteps;

    // Set while a change is recorded for the undo stack: asked before 设置对应关系 replaces the
    // voice file at the path given, to keep it as it is. False stops the change; the reason
    // has been shown.
    std::function<bool(const QString& voicePath)> holdVoiceFile;
    // Set by a window: asked as a host operation begins, so that with several hosts attached
    // and none chosen the user says which one it goes to. False: none was chosen, and the
    // operation does not begin.
    std::function<bool()> chooseHost;

    // Opens the store; on failure shows "无法找到mdb数据库文件，请确认后再进行操作！" with the
    // cause on the line after.
    bool OpenStore();
    // Tells the user that a write to the store failed, and why (the disk is full, ...).
    void reportStoreFailure();

    QString currentName() const { return file.name(); }

    int progress() const { return m_progress; }

    // TransactView. The bar is told only when the value changes.
    void setProgress(int value) override;
    void clearVoiceSlots() override;

    // Runs fn on the workspace's own thread and returns when it has run (at once when called
    // there): how a job reads and writes the store, the table, the slots and the profile.
    void runOnOwnerThread(const std::function<void()>& fn);

    // The read in steps of the current file (LoadTable): from beginTableRead() until its last
    // step, or until it is stopped (another file made current, none, a reload). The table
    // holds the rows read so far, in order; a command that needs every row asks
    // wholeTableReady() first.
    TableRead* beginTableRead();
    void stopTableRead();
    bool readingTable() const;
    TableRead* tableRead() const { return m_tableRead; }
    // True when the table holds the whole file; while it is still being read, says so (with
    // how far the read is) and is false.
    bool wholeTableReady();

    // One host operation at a time: two interleaved transfers would corrupt the host's table.
    // Runs job through the runner (SyncHostJobRunner until setJobRunner), then done on this
    // thread; false, and nothing runs, while another operation runs.
    bool runHostJob(HostJobRunner::Job job, HostJobRunner::Job done = {});
    bool hostOperationRunning() const { return m_jobs->busy(); }
    HostJobRunner& jobs() { return *m_jobs; }
    // The window's worker thread; not owned, and outlives the workspace's use of it.
    void setJobRunner(HostJobRunner* runner) { m_jobs = runner != nullptr ? runner : &m_syncJobs; }

    // Work that lets the window handle its events while it goes on: table work in steps, an
    // edit over many rows. Until the last one ends, the window takes no command but 取消, so
    // nothing changes the table, the open file or the store under it.
    void beginWork();
    void endWork();
    bool working() const { return m_workDepth > 0; }

    // A stop the user asked for (取消, Ctrl+C): the long transfers look at it after each frame.
    // Safe to call from a signal handler.
    void requestCancel() { m_cancel.store(true); }
    bool cancelRequested() const { return m_cancel.load(); }
    void clearCancel() { m_cancel.store(false); }

    // The figures of the running transfer; the last report of each has running == false.
    void reportTransfer(const TransferStatus& status);

Q_SIGNALS:
    void progressChanged(int value);
    void transferChanged(const zarvo::TransferStatus& status);
    // A table download to the host succeeded; `voiceFolder` holds the voice files it names
    // (the program folder's folder of the current configuration, ending with '/').
    void tableDownloaded(const QString& voiceFolder);
    // A read in steps began (true) or ended, with its last row or stopped (false).
    void tableReadChanged(bool reading);
    // beginWork() began the first work, or endWork() ended the last.
    void workingChanged(bool working);

private:
    std::atomic<int> m_progress{0};
    SyncHostJobRunner m_syncJobs;
    HostJobRunner* m_jobs = &m_syncJobs;
    int m_workDepth = 0;
    TableRead* m_tableRead = nullptr;  // a child of this workspace
    std::atomic<bool> m_cancel{false};
};

// Work (Workspace::beginWork) while it is in scope.
class WorkGuard {
public:
    explicit WorkGuard(Workspace& ws) : m_ws(ws) { m_ws.beginWork(); }
    ~WorkGuard() { m_ws.endWork(); }
    WorkGuard(const WorkGuard&) = delete;
    WorkGuard& operator=(const WorkGuard&) = delete;

private:
    Workspace& m_ws;
};

}  // namespace zarvo

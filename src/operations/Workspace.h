#pragma once

#include "common/AudioPlayer.h"
#include "common/Clock.h"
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
#include "operations/TransferStatus.h"
#include "store/RelationStore.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <atomic>
#include <functional>

namespace zarvo {

// The state the main window owns for the whole run: report buffers (in the link), the current
// configuration name, the program folder, the store connection, the grid, the voice slots, the
// preview and the missing-voice list. The window and the CLI each own one; every operation of
// the table, host and voice subsystems works on it.
class Workspace : public QObject, public TransactView {
    Q_OBJECT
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
    // A window shows the last rows of a big file, which it opens on, before the whole file is
    // read (LoadTable, firstViewReady): `rows` rows, for files of more than `fromFileRows`
    // rows. None (rows 0) for the command line, which shows nothing while it reads.
    struct FirstView {
        int rows = 0;
        int fromFileRows = 0;
    };
    FirstView firstView;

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

    // One host operation at a time: two interleaved transfers would corrupt the host's table.
    // tryBeginHostOperation() is false while another runs, and when chooseHost chose none.
    bool tryBeginHostOperation();
    void endHostOperation();
    bool hostOperationRunning() const { return m_hostBusy; }

    // Work that lets the window handle its events while it goes on: a host operation, table
    // work in steps, an edit over many rows. Until the last one ends, the window takes no
    // command but 取消, so nothing changes the table, the open file or the store under it.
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
    // During LoadTable of a big file (see firstView): the table holds the file's row count, its
    // last rows in place and the rows above them still empty, and the last row is selected.
    // A view that paints now shows the rows it opens on; the whole file replaces them before
    // LoadTable returns, so nothing but a paint can see this state.
    void firstViewReady();
    // beginWork() began the first work, or endWork() ended the last.
    void workingChanged(bool working);

private:
    int m_progress = 0;
    bool m_hostBusy = false;
    int m_workDepth = 0;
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

// Ends a host operation when it leaves scope.
class HostOperationGuard {
public:
    explicit HostOperationGuard(Workspace& ws) : m_ws(ws), m_ok(ws.tryBeginHostOperation()) {}
    ~HostOperationGuard() {
        if (m_ok) m_ws.endHostOperation();
    }
    HostOperationGuard(const HostOperationGuard&) = delete;
    HostOperationGuard& operator=(const HostOperationGuard&) = delete;
    explicit operator bool() const { return m_ok; }

private:
    Workspace& m_ws;
    bool m_ok;
};

}  // namespace zarvo

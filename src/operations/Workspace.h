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
#include "store/RelationStore.h"
#include "model/CorrespondenceTable.h"
#include "model/ConfigFileLock.h"
#include "model/MissingVoiceList.h"
#include "model/PreviewController.h"
#include "model/VoiceSlots.h"

#include <QObject>
#include <QString>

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
    ConfigFileLock fileLock;

    const QString programFolder;  // ends with '/'
    QString voiceOutputFolder;    // set by MakeVoiceFolder, ends with '/'
    QString keyCountText;         // text of combo box 1069

    // Opens the store; on failure shows "无法找到mdb数据库文件，请确认后再进行操作！".
    bool OpenStore();

    QString currentName() const { return m_currentName; }
    void setCurrentName(const QString& name);
    // "[" + name + "] - Lumaro1.0版" ("新文件" for an empty name).
    void updateCaption();
    // Back to the window's resource caption "Lumaro1.0版".
    void resetCaption();
    QString caption() const { return m_caption; }

    // Buttons 1066 and 1026.
    void setFileCommandsEnabled(bool enabled);
    bool fileCommandsEnabled() const { return m_fileCommandsEnabled; }

    int progress() const { return m_progress; }

    // TransactView
    void setProgress(int value) override;
    void clearVoiceSlots() override;

    // One host operation at a time: two interleaved transfers would corrupt the host's table.
    // tryBeginHostOperation() is false while another runs.
    bool tryBeginHostOperation();
    void endHostOperation();
    bool hostOperationRunning() const { return m_hostBusy; }

Q_SIGNALS:
    void captionChanged(const QString& caption);
    void fileCommandsEnabledChanged(bool enabled);
    void progressChanged(int value);

private:
    QString m_currentName;
    QString m_caption;
    bool m_fileCommandsEnabled = false;
    int m_progress = 0;
    bool m_hostBusy = false;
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

inline const QString kWindowCaption = QStringLiteral("Lumaro1.0版");

}  // namespace zarvo

#include "operations/Workspace.h"

#include "BuildConfig.h"
#include "common/ProgramFolder.h"

namespace zarvo {

Workspace::Workspace(const Ports& ports, const QString& programFolder, QObject* parent)
    : QObject(parent),
      settings(ports.settings),
      prompter(ports.prompter),
      log(ports.log),
      clock(ports.clock),
      files(ports.files),
      link(ports.hid, ports.log, ports.clock, ports.prompter),
      preview(ports.audio, voiceSlots),
      fileLock(programFolder),
      programFolder(programFolder),
      m_caption(kWindowCaption) {}

Workspace::~Workspace() = default;

bool Workspace::OpenStore() {
    QString error;
    if (store.open(databasePath(programFolder), QByteArray(build::kDatabasePassword), &error))
        return true;
    prompter.show(QStringLiteral("无法找到mdb数据库文件，请确认后再进行操作！"), kAppTitle);
    return false;
}

void Workspace::setCurrentName(const QString& name) { m_currentName = name; }

void Workspace::updateCaption() {
    const QString name = m_currentName.isEmpty() ? QStringLiteral("新文件") : m_currentName;
    m_caption = QStringLiteral("[") + name + QStringLiteral("] - ") + kWindowCaption;
    Q_EMIT captionChanged(m_caption);
}

void Workspace::resetCaption() {
    m_caption = kWindowCaption;
    Q_EMIT captionChanged(m_caption);
}

void Workspace::setFileCommandsEnabled(bool enabled) {
    m_fileCommandsEnabled = enabled;
    Q_EMIT fileCommandsEnabledChanged(enabled);
}

void Workspace::setProgress(int value) {
    m_progress = value;
    Q_EMIT progressChanged(value);
}

void Workspace::clearVoiceSlots() { voiceSlots.clear(); }

bool Workspace::tryBeginHostOperation() {
    if (m_hostBusy) return false;
    m_hostBusy = true;
    return true;
}

void Workspace::endHostOperation() { m_hostBusy = false; }

}  // namespace zarvo

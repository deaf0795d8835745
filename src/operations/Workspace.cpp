#include "operations/Workspace.h"

#include "BuildConfig.h"
#include "common/ProgramFolder.h"

#include <QCoreApplication>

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
      file(programFolder),
      programFolder(programFolder) {
    connect(&file, &CurrentFile::fileChanged, &undoStack, &QUndoStack::clear);
}

Workspace::~Workspace() = default;

bool Workspace::OpenStore() {
    QString error;
    if (store.open(databasePath(programFolder), QByteArray(build::kDatabasePassword), &error))
        return true;
    // The cause (a library that cannot be loaded, a file that is no database, ...) on the line
    // after, in the library's or the system's words.
    QString text =
        QCoreApplication::translate("Workspace", "无法找到mdb数据库文件，请确认后再进行操作！");
    if (!error.isEmpty()) text += QLatin1Char('\n') + error;
    prompter.show(text, kAppTitle);
    return false;
}

void Workspace::reportStoreFailure() {
    prompter.show(store.writeFailedMessage(), kAppTitle, MsgIcon::Error);
}

void Workspace::setProgress(int value) {
    if (value == m_progress) return;
    m_progress = value;
    Q_EMIT progressChanged(value);
}

void Workspace::reportTransfer(const TransferStatus& status) {
    Q_EMIT transferChanged(status);
}

void Workspace::clearVoiceSlots() {
    voiceSlots.clear();
}

bool Workspace::tryBeginHostOperation() {
    if (m_hostBusy) return false;
    if (chooseHost && !chooseHost()) return false;
    m_hostBusy = true;
    beginWork();
    return true;
}

void Workspace::endHostOperation() {
    m_hostBusy = false;
    endWork();
}

void Workspace::beginWork() {
    if (m_workDepth++ == 0) Q_EMIT workingChanged(true);
}

void Workspace::endWork() {
    if (m_workDepth > 0 && --m_workDepth == 0) Q_EMIT workingChanged(false);
}

}  // namespace zarvo

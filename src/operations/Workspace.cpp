#include "operations/Workspace.h"

#include "BuildConfig.h"
#include "common/ProgramFolder.h"

#include <QCoreApplication>

namespace zarvo {

Workspace::Workspace(const Ports& ports, const QString& programFolder, QObject* parent)
    : QObject(parent),
      m_ownerPrompter(ports.prompter, this),
      m_ownerLog(ports.log, this),
      settings(ports.settings),
      prompter(m_ownerPrompter),
      log(m_ownerLog),
      clock(ports.clock),
      files(ports.files),
      link(ports.hid, m_ownerLog, ports.clock, m_ownerPrompter),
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
    // Set by a job on its own thread, read on the owner's; the bar follows by a queued signal.
    if (m_progress.exchange(value) == value) return;
    Q_EMIT progressChanged(value);
}

void Workspace::reportTransfer(const TransferStatus& status) {
    Q_EMIT transferChanged(status);
}

void Workspace::clearVoiceSlots() {
    runOnOwnerThread([this] { voiceSlots.clear(); });
}

void Workspace::runOnOwnerThread(const std::function<void()>& fn) {
    runOnThreadOf(this, fn);
}

bool Workspace::runHostJob(HostJobRunner::Job job, HostJobRunner::Job done) {
    return m_jobs->start(std::move(job), std::move(done));
}

void Workspace::beginWork() {
    if (m_workDepth++ == 0) Q_EMIT workingChanged(true);
}

void Workspace::endWork() {
    if (m_workDepth > 0 && --m_workDepth == 0) Q_EMIT workingChanged(false);
}

}  // namespace zarvo

#include "operations/Workspace.h"

#include "BuildConfig.h"
#include "common/CrossThreadPorts.h"
#include "common/ProgramFolder.h"
#include "operations/TableRead.h"

#include <QCoreApplication>
#include <QThread>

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
    // The rows of a file no longer current stop coming.
    connect(&file, &CurrentFile::fileChanged, this, &Workspace::stopTableRead);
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
    // Set by a job on its own thread, read on the owner's, where the signal is emitted.
    if (m_progress.exchange(value) == value) return;
    postToThreadOf(this, [this, value] { Q_EMIT progressChanged(value); });
}

void Workspace::reportTransfer(const TransferStatus& status) {
    // From a job the figures go through the program's own queue, in the order they were told.
    postToThreadOf(this, [this, status] { Q_EMIT transferChanged(status); });
}

void Workspace::clearVoiceSlots() {
    runOnOwnerThread([this] { voiceSlots.clear(); });
}

void Workspace::runOnOwnerThread(const std::function<void()>& fn) {
    runOnThreadOf(this, fn);
}

bool Workspace::runHostJob(HostJobRunner::Job job, HostJobRunner::Job done) {
    // With several hosts and none chosen the user is asked first, here on the window's thread;
    // no choice, no job.
    if (m_jobs->busy() || (chooseHost && !chooseHost())) return false;
    return m_jobs->start(std::move(job), std::move(done));
}

TableRead* Workspace::beginTableRead() {
    stopTableRead();
    m_tableRead = new TableRead(*this, this);
    connect(m_tableRead, &TableRead::readEnded, this, [this] {
        setProgress(0);
        Q_EMIT tableReadChanged(false);
    });
    Q_EMIT tableReadChanged(true);
    return m_tableRead;
}

void Workspace::stopTableRead() {
    if (m_tableRead == nullptr) return;
    const bool wasReading = !m_tableRead->finished();
    m_tableRead->stop();
    // Perhaps called from within one of its steps.
    m_tableRead->deleteLater();
    m_tableRead = nullptr;
    if (!wasReading) return;
    setProgress(0);
    Q_EMIT tableReadChanged(false);
}

bool Workspace::readingTable() const {
    return m_tableRead != nullptr && !m_tableRead->finished();
}

bool Workspace::wholeTableReady() {
    if (!readingTable()) return true;
    prompter.show(
        QCoreApplication::translate("Workspace", "配置文件还在读取中（已读 %1%），请读完后再试。")
            .arg(m_tableRead->percent()),
        kAppTitle, MsgIcon::Information);
    return false;
}

void Workspace::beginWork() {
    if (m_workDepth++ == 0) Q_EMIT workingChanged(true);
}

void Workspace::endWork() {
    if (m_workDepth > 0 && --m_workDepth == 0) Q_EMIT workingChanged(false);
}

}  // namespace zarvo

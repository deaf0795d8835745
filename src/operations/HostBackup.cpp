/*
 * Saves the host's table to a file before an operation overwrites it, and lists, labels and
 * locates such files. BackupHostBeforeWrite fetches the table, encodes it, writes it under a free
 * name and only then deletes expired backups; how each step ends decides the outcome its caller
 * acts on. Date and serial are kept in the file name, so listing and labelling only parse names
 * and open no backup.
 */
#include "operations/HostBackup.h"

#include "common/ProgramFolder.h"
#include "common/SettingsKeys.h"
#include "common/WriteFailure.h"
#include "model/HostBackupNames.h"
#include "model/TableFile.h"
#include "operations/HostTableFetch.h"
#include "operations/Workspace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace zarvo {

namespace {

// Writes bytes into a new file of folder; the file's path, or empty with *failure set.
QString writeBackup(Workspace& ws, const QString& folder, const QByteArray& bytes,
                    QString* failure) {
    // The backups are plain copies of the host's table: other users may not read them.
    if (!makePrivateFolder(folder)) {
        *failure = writeFailureCause(folder, 0, cause::kUnknown);
        return {};
    }
    const QDateTime now = ws.clock.localDateTime();
    const QString serial = ws.link.hostSerialNumber();
    QString path;
    // The empty path lets the first pass in. With the names for sequences 1 and 2 taken, the file
    // gets 3, so an existing backup is not overwritten. folder must end with '/', since the name
    // is appended directly.
    for (int sequence = 1; path.isEmpty() || QFile::exists(path); ++sequence)
        path = folder + HostBackupName::make(now, serial, sequence);

    if (!writeWholeFile(path, bytes, failure)) return {};
    return path;
}

void deleteExpired(Workspace& ws, const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    // The new backup is already in this listing, so it counts among those kept.
    for (const QString& name : expiredHostBackups(names, ws.clock.localDateTime())) {
        if (!QFile::remove(folder + name))
            ws.log.append(
                QCoreApplication::translate("HostBackup", "无法删除旧的主机备份 %1").arg(name));
    }
}

// A first reply that made no image is followed by the rest of the host's replies all the same;
// they are read and dropped until the host is quiet, or the operation that goes on would take
// one of them for its answer.
void dropLeftoverReplies(Workspace& ws) {
    // The bound of 65 536 reads ends the loop even when the host never falls quiet.
    for (int n = 0; n < 0x10000 && ws.link.ReadReport() != 0; ++n) {
    }
}

HostBackupOutcome askToGoOn(Workspace& ws, const QString& why) {
    const MsgResult answer = ws.prompter.show(
        QCoreApplication::translate("HostBackup", "备份主机数据失败：%1\n是否不备份，继续操作？")
            .arg(why),
        hostBackupTitle(), MsgIcon::Exclamation, MsgButtons::OkCancel);
    // Any answer but OK stops the operation, so going on takes an explicit consent.
    return answer == MsgResult::Ok ? HostBackupOutcome::Skipped : HostBackupOutcome::Stopped;
}

}  // namespace

QStringList ListHostBackups(const QString& programFolder) {
    std::vector<HostBackupName> found;
    const QStringList names =
        QDir(programFolder + kHostBackupFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // Other files in the folder are passed over here and never reach the lists.
        if (const auto b = HostBackupName::parse(name)) found.push_back(*b);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const HostBackupName& a, const HostBackupName& b) {
                         // Backups with the same time are ordered by file name, the greater first,
                         // which keeps the order fixed.
                         return a.taken != b.taken ? a.taken > b.taken : a.fileName > b.fileName;
                     });
    QStringList out;
    for (const HostBackupName& b : found) out << b.fileName;
    return out;
}

QString hostBackupSerial(const QString& fileName) {
    const std::optional<HostBackupName> name = HostBackupName::parse(fileName);
    return name ? name->serial : QString();
}

QString hostBackupLabel(const QString& fileName) {
    const QString serial = hostBackupSerial(fileName);
    if (serial.isEmpty())
        return QCoreApplication::translate("HostBackup", "%1  （主机没有序列号）").arg(fileName);
    return QCoreApplication::translate("HostBackup", "%1  （主机序列号 %2）").arg(fileName, serial);
}

QString hostBackupPath(const QString& programFolder, const QString& fileName) {
    if (fileName.contains(QLatin1Char('/'))) return fileName;
    // An empty fileName gives the folder itself with its closing '/', the form that writeBackup
    // and deleteExpired need.
    return programFolder + kHostBackupFolder + QLatin1Char('/') + fileName;
}

HostBackupOutcome BackupHostBeforeWrite(Workspace& ws) {
    bool backup = false;
    ws.runOnOwnerThread([&] { backup = profile::backupHost(ws.settings); });
    if (!backup) return HostBackupOutcome::Off;

    const HostTableFetch fetched = FetchHostTable(ws, QString());
    // Handled before the general failure: a cancel stops the operation without asking whether to
    // go on.
    if (fetched.status == HostTableFetch::Status::Cancelled) {
        ws.prompter.show(fetched.cancelText, hostBackupTitle(), MsgIcon::Exclamation);
        return HostBackupOutcome::Stopped;
    }
    if (!fetched.ok()) {
        // Only these two failures can leave replies waiting; they are drained before the question,
        // as OK lets the operation talk to the host next.
        if (fetched.status == HostTableFetch::Status::BadChecksum ||
            fetched.status == HostTableFetch::Status::Failed)
            dropLeftoverReplies(ws);
        return askToGoOn(ws, fetched.failureText());
    }

    const QString folder = hostBackupPath(ws.programFolder, QString());
    const QByteArray bytes =
        encodeTableFile(TableFileFormat::Json, fetched.records, fetched.params);
    QString failure;
    const QString path = writeBackup(ws, folder, bytes, &failure);
    if (path.isEmpty()) return askToGoOn(ws, failure);
    ws.log.append(QCoreApplication::translate("HostBackup", "主机数据已备份到 %1").arg(path));
    // Runs only after the new file is written, so a failed backup costs no older one. A failed
    // deletion is logged and does not change the outcome.
    deleteExpired(ws, folder);
    return HostBackupOutcome::Written;
}

}  // namespace zarvo

#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace zarvo {

class Workspace;

// Title of the questions and reports of the backup taken before the host is overwritten.
inline QString hostBackupTitle() {
    return QCoreApplication::translate("HostBackup", "备份主机数据");
}

// What BackupHostBeforeWrite did.
enum class HostBackupOutcome {
    Written,  // the host's table is in a new file under backups/
    Off,      // the setting is off: nothing fetched
    Skipped,  // it failed, and the user chose to go on without it
    Stopped,  // it failed or was cancelled, and the operation is not to go on
};

// Before a download replaces the host's table, and before an initialisation clears it: fetches
// the host's table (FetchHostTable, nothing stored, the profile untouched) and writes it with
// the host's parameters as a JSON table file under the program folder's backups/, named after
// the date, the time and the host's USB serial string (HostBackupName). A host with an empty
// table gives an empty backup. Older backups of the same host beyond the newest 50 are then
// deleted, never one younger than 30 days. A failed fetch or write asks whether to go on
// without the backup (OK and Cancel; the CLI answers OK only with --yes); a cancel during the
// fetch stops the operation. May run on a host job's thread: the profile is read on the
// workspace's own.
HostBackupOutcome BackupHostBeforeWrite(Workspace& ws);

// The backups under programFolder's backups/ (file names only), newest first.
QStringList ListHostBackups(const QString& programFolder);
// The serial string of the host a backup was taken from (letters and digits only), as its
// file name keeps it; empty for a host without one or a file not named as a backup.
QString hostBackupSerial(const QString& fileName);
// A backup as the lists show it: its file name and the host's serial string.
QString hostBackupLabel(const QString& fileName);
// Where backup fileName is; a name with a '/' is taken as a path of its own.
QString hostBackupPath(const QString& programFolder, const QString& fileName);

// True when the operation may go on after outcome.
inline bool mayOverwriteHost(HostBackupOutcome outcome) {
    return outcome != HostBackupOutcome::Stopped;
}

}  // namespace zarvo

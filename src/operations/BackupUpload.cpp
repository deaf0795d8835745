#include "operations/BackupUpload.h"

#include <QCoreApplication>

#include "model/ParameterProfile.h"
#include "operations/ConfigFiles.h"
#include "operations/HostTableFetch.h"
#include "operations/TableLoader.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

namespace zarvo {

namespace {

// The upload becomes the current file; the grid's unstored edits are settled first.
bool openTarget(Workspace& ws, const QString& newName) {
    if (!SettleUnstoredEdits(ws)) return false;
    // Another running copy that made the same name current would write into the same rows.
    if (!ws.file.open(newName)) {
        ShowLockRefusal(ws.prompter, ws.file.lock());
        return false;
    }
    ws.table.clearRows();
    return true;
}

// What the fetch brought, told and stored.
bool keepFetched(Workspace& ws, const QString& newName, const HostTableFetch& fetched) {
    switch (fetched.status) {
        case HostTableFetch::Status::Ok:
            break;
        case HostTableFetch::Status::WriteFailed:
            ws.prompter.show(fetched.failureText(),
                             QCoreApplication::translate("BackupUpload", "失败1"),
                             MsgIcon::Exclamation);
            return false;
        case HostTableFetch::Status::BadChecksum:
            ws.prompter.show(fetched.failureText(),
                             QCoreApplication::translate("BackupUpload", "警告"),
                             MsgIcon::Exclamation);
            return false;
        case HostTableFetch::Status::Failed:
            ws.prompter.show(fetched.failureText(), kAppTitle);
            return false;
        case HostTableFetch::Status::Cancelled:
            ws.prompter.show(fetched.cancelText, kAppTitle, MsgIcon::Exclamation);
            return false;
        // A silent host, or one that stops halfway, is reported by the link's log line alone.
        case HostTableFetch::Status::NoReply:
        case HostTableFetch::Status::Incomplete:
            return false;
    }
    const std::vector<RelationRow>& records = fetched.records;

    // A file without rows does not exist: nothing would be kept, and the name would stay free
    // for the next upload, which would "succeed" again.
    if (records.empty()) {
        ws.prompter.show(
            QCoreApplication::translate("BackupUpload", "主机中没有任何记录，未创建文件 %1！")
                .arg(newName),
            kAppTitle, MsgIcon::Exclamation);
        return false;
    }
    // The rows go in one transaction, all of them or none; the host's parameters are kept
    // only with them, so that a failed upload leaves the profile as it was.
    bool stored = ws.store.beginTransaction();
    for (size_t i = 0; stored && i < records.size(); ++i)
        stored = ws.store.InsertUploadedRow(records[i]);
    stored = stored && ws.store.commit();
    if (!stored) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
    }
    if (!ParameterProfile::writeHostValues(ws.settings, *fetched.params)) {
        // The file is new: taking its rows out again leaves everything as before the upload.
        ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
        if (!ws.store.DeleteFileRows(newName)) ws.reportStoreFailure();
        return false;
    }
    ws.prompter.show(QCoreApplication::translate("BackupUpload", "数据接收成功！"), kAppTitle);
    LoadTable(ws);
    return true;
}

}  // namespace

bool UploadBackup(Workspace& ws, const QString& newName) {
    if (newName.isEmpty()) return false;
    bool opened = false;
    ws.runOnOwnerThread([&] { opened = openTarget(ws, newName); });
    if (!opened) return false;
    const HostTableFetch fetched = FetchHostTable(ws, newName);
    bool kept = false;
    ws.runOnOwnerThread([&] { kept = keepFetched(ws, newName, fetched); });
    return kept;
}

}  // namespace zarvo

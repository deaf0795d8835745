#include "operations/BackupUpload.h"

#include "model/ParameterProfile.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "protocol/UploadAssembler.h"

namespace zarvo {

namespace {
const QString kReceiveFailed = QStringLiteral("数据接收失败！");
}  // namespace

bool UploadBackup(Workspace& ws, const QString& newName) {
    HostOperationGuard guard(ws);
    if (!guard || newName.isEmpty()) return false;

    // Another running copy that made the same name current would write into the same rows.
    if (!ws.file.open(newName)) {
        ws.prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
        return false;
    }
    ws.table.clearRows();

    HostLink& link = ws.link;
    link.setRequest(makePayload(cmd::kUploadTable));
    if (link.WriteReport() == 0) {
        ws.prompter.show(QStringLiteral("下发数据失败，请重新发送！"), QStringLiteral("失败1"),
                         MsgIcon::Exclamation);
        return false;
    }
    // A silent host is reported by the link's log line alone.
    if (link.ReadReport() == 0) return false;

    UploadAssembler assembler;
    const UploadAssembler::First first = assembler.firstReply(link.ReplyReport);
    if (first.status == UploadAssembler::FirstStatus::BadChecksum) {
        ws.prompter.show(QStringLiteral("接受数据不正确，请检查主机是否正常工作！"),
                         QStringLiteral("警告"), MsgIcon::Exclamation);
        return false;
    }
    if (first.status == UploadAssembler::FirstStatus::Failed) {
        ws.prompter.show(kReceiveFailed, kAppTitle);
        return false;
    }

    while (assembler.remaining() > 0) {
        link.PumpMessages();
        if (link.ReadReport() == 0) return false;
        assembler.nextReply(link.ReplyReport);
    }

    const UploadAssembler::Result result = assembler.finish(newName);
    if (!result.ok) {
        ws.prompter.show(kReceiveFailed, kAppTitle);
        return false;
    }
    // The host's parameters are kept only with an upload that arrived whole, so that a failed
    // one leaves the profile as it was.
    if (!ParameterProfile::writeHostValues(ws.settings, *first.params)) {
        ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.prompter.show(QStringLiteral("数据接收成功！"), kAppTitle);

    // One transaction for speed; a row the store refuses does not keep the others out.
    const bool inTransaction = ws.store.beginTransaction();
    for (const RelationRow& row : result.records) ws.store.InsertUploadedRow(row);
    if (inTransaction) ws.store.commit();

    LoadTable(ws);
    return true;
}

}  // namespace zarvo

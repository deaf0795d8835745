#include "operations/HostMaintenance.h"

#include "common/GbkText.h"
#include "protocol/ChunkFrame.h"
#include "operations/HostTransfer.h"
#include "link/Transact.h"
#include "operations/Workspace.h"

#include <QFile>
#include <QFileInfo>

namespace zarvo {

bool InitHost(Workspace& ws) {
    HostOperationGuard guard(ws);
    if (!guard) return false;

    // Both questions come first; the file's rows go only once the host has confirmed, so that
    // a host that is missing or does not answer leaves the file as it was.
    const QString name = ws.currentName();
    bool deleteFile = false;
    if (!name.isEmpty()) {
        if (ws.prompter.show(QStringLiteral("确定要删除此主机中已设置好的对应表?"),
                             QStringLiteral("警告"), MsgIcon::Exclamation,
                             MsgButtons::OkCancel) == MsgResult::Cancel)
            return false;
        deleteFile = ws.prompter.show(
                         QStringLiteral("确定要删除当前打开的 ") + name + QStringLiteral(" 文件吗?"),
                         QStringLiteral("提示"), MsgIcon::Exclamation,
                         MsgButtons::OkCancel) == MsgResult::Ok;
    }

    if (Transact(ws.link, ws, makePayload(cmd::kInitHost, QByteArray(1, '\0')), true) == 0) {
        ws.prompter.show(QStringLiteral("初始化主机失败！"), kAppTitle);
        return false;
    }
    bool deleted = true;
    if (deleteFile) {
        deleted = ws.store.DeleteFileRows(name);
        if (deleted) {
            ws.file.close();
            ws.table.clearRows();
        }
    }
    ws.prompter.show(QStringLiteral("成功初始化主机！"), kAppTitle);
    if (!deleted) {
        ws.prompter.show(QStringLiteral("无法删除文件 ") + name + QStringLiteral(" 的数据！"),
                         kAppTitle, MsgIcon::Error);
    }
    ws.preview.ClosePreview();
    ws.clearVoiceSlots();
    ws.file.showPlainCaption();
    return deleted;
}

bool ReadVersion(Workspace& ws) {
    HostOperationGuard guard(ws);
    if (!guard) return false;
    if (Transact(ws.link, ws, makePayload(cmd::kReadVersion), true) == 0) {
        ws.prompter.show(QStringLiteral("读取版本号失败！"), kAppTitle);
        return false;
    }
    const Report& r = ws.link.ReplyReport;
    QByteArray bytes(reinterpret_cast<const char*>(r.data() + 6), qMin<int>(r[5], kMaxDataLength));
    // A 0x00 ends the text, as it ends the host's own string.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    ws.prompter.show(gbk::decode(bytes), kAppTitle);
    return true;
}

bool Upgrade(Workspace& ws, const QString& path) {
    HostOperationGuard guard(ws);
    if (!guard) return false;

    if (path.isEmpty()) {
        ws.prompter.show(QStringLiteral("没有选择升级程序文件，未发送任何数据！"), kAppTitle,
                         MsgIcon::Exclamation);
        return false;
    }
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        ws.prompter.show(QStringLiteral("无法打开升级程序文件 %1 ！").arg(path), kAppTitle,
                         MsgIcon::Exclamation);
        return false;
    }
    // Checked before reading, so a huge file is not loaded only to be refused.
    const QString tooBig = ChunkFrame::sizeError(file.size());
    if (!tooBig.isEmpty()) {
        ws.prompter.show(QStringLiteral("升级程序文件 %1 太大：").arg(path) + tooBig, kAppTitle,
                         MsgIcon::Exclamation);
        return false;
    }
    const qint64 expected = file.size();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != expected) {
        ws.prompter.show(QStringLiteral("无法读取升级程序文件 %1 ！").arg(path), kAppTitle,
                         MsgIcon::Exclamation);
        return false;
    }
    file.close();
    return SendChunked(ws, cmd::kUpgradeFirmware, bytes);
}

}  // namespace zarvo

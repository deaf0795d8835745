#include "operations/HostMaintenance.h"

#include "common/GbkText.h"
#include "link/Transact.h"
#include "operations/HostBackup.h"
#include "operations/HostTransfer.h"
#include "operations/Workspace.h"
#include "protocol/ChunkFrame.h"

#include "common/RegularFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace zarvo {

namespace {

// The firmware file's bytes, or nothing after a message: no file chosen, a file that is not a
// regular file (a FIFO would block, /dev/zero would never end), one too large for a transfer
// (known from its size before a byte is read), or one that cannot be read.
std::optional<QByteArray> readFirmware(Workspace& ws, const QString& path) {
    auto refuse = [&](const QString& text) {
        ws.prompter.show(text, kAppTitle, MsgIcon::Exclamation);
        return std::nullopt;
    };
    if (path.isEmpty())
        return refuse(QCoreApplication::translate("HostMaintenance",
                                                  "没有选择升级程序文件，未发送任何数据！"));
    RegularFile file;
    switch (file.open(path)) {
        case RegularFile::Status::Ok:
            break;
        case RegularFile::Status::NotRegular:
            return refuse(QCoreApplication::translate(
                              "HostMaintenance", "升级程序文件 %1 不是普通文件，未发送任何数据！")
                              .arg(path));
        case RegularFile::Status::CannotOpen:
            return refuse(
                QCoreApplication::translate("HostMaintenance", "无法打开升级程序文件 %1 ！")
                    .arg(path));
    }
    const QString tooBig = ChunkFrame::sizeError(file.size());
    if (!tooBig.isEmpty())
        return refuse(
            QCoreApplication::translate("HostMaintenance", "升级程序文件 %1 太大：").arg(path) +
            tooBig);
    std::optional<QByteArray> bytes = file.readRest();
    if (!bytes)
        return refuse(
            QCoreApplication::translate("HostMaintenance", "无法读取升级程序文件 %1 ！").arg(path));
    return bytes;
}

// The one question before anything is sent: which file, how large, how long it takes.
bool confirmUpgrade(Workspace& ws, const QString& path, qint64 size) {
    const qint64 seconds = std::max<qint64>(1, (ChunkedTransferMs(size) + 999) / 1000);
    const QString question =
        QCoreApplication::translate(
            "HostMaintenance", "确定要升级主机程序吗？\n文件：%1\n大小：%2 字节\n传送约需 %3 秒。")
            .arg(path)
            .arg(size)
            .arg(seconds);
    return ws.prompter.show(question, QCoreApplication::translate("HostMaintenance", "升级程序"),
                            MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgResult::Ok;
}

}  // namespace

bool InitHost(Workspace& ws) {
    // Both questions come first; the file's rows go only once the host has confirmed, so that
    // a host that is missing or does not answer leaves the file as it was.
    QString name;
    ws.runOnOwnerThread([&] { name = ws.currentName(); });
    bool deleteFile = false;
    if (!name.isEmpty()) {
        if (ws.prompter.show(QCoreApplication::translate("HostMaintenance",
                                                         "确定要删除此主机中已设置好的对应表?"),
                             QCoreApplication::translate("HostMaintenance", "警告"),
                             MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgResult::Cancel)
            return false;
        deleteFile = ws.prompter.show(QCoreApplication::translate("HostMaintenance",
                                                                  "确定要删除当前打开的 %1 文件吗?")
                                          .arg(name),
                                      QCoreApplication::translate("HostMaintenance", "提示"),
                                      MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgResult::Ok;
    }

    if (!mayOverwriteHost(BackupHostBeforeWrite(ws))) return false;
    if (Transact(ws.link, ws, makePayload(cmd::kInitHost, QByteArray(1, '\0')), true) == 0) {
        ws.prompter.show(QCoreApplication::translate("HostMaintenance", "初始化主机失败！"),
                         kAppTitle);
        return false;
    }
    bool deleted = true;
    ws.runOnOwnerThread([&] {
        if (deleteFile) {
            deleted = ws.store.DeleteFileRows(name);
            if (deleted) {
                ws.file.close();
                ws.table.clearRows();
            }
        }
        ws.prompter.show(QCoreApplication::translate("HostMaintenance", "成功初始化主机！"),
                         kAppTitle);
        if (!deleted) {
            ws.prompter.show(
                QCoreApplication::translate("HostMaintenance", "无法删除文件 %1 的数据！")
                    .arg(name),
                kAppTitle, MsgIcon::Error);
        }
        ws.preview.ClosePreview();
        ws.clearVoiceSlots();
        ws.file.showPlainCaption();
    });
    return deleted;
}

bool ReadVersion(Workspace& ws, QString* text) {
    if (Transact(ws.link, ws, makePayload(cmd::kReadVersion), true) == 0) {
        ws.prompter.show(QCoreApplication::translate("HostMaintenance", "读取版本号失败！"),
                         kAppTitle);
        return false;
    }
    const Report& r = ws.link.ReplyReport;
    QByteArray bytes(reinterpret_cast<const char*>(r.data() + 6), qMin<int>(r[5], kMaxDataLength));
    // A 0x00 ends the text, as it ends the host's own string.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    const QString version = gbk::decode(bytes);
    if (text != nullptr) *text = version;
    ws.prompter.show(version, kAppTitle);
    return true;
}

bool Upgrade(Workspace& ws, const QString& path) {
    const std::optional<QByteArray> bytes = readFirmware(ws, path);
    if (!bytes || !confirmUpgrade(ws, path, bytes->size())) return false;
    return SendChunked(ws, cmd::kUpgradeFirmware, *bytes);
}

}  // namespace zarvo

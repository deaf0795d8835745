/*
 * Sends one command frame to the host and, when asked, waits for its answer. SendFrame checks the
 * size, fills RequestReport and writes it; Transact builds on that, reads into ReplyReport until a
 * reply matches the request, and tells the user the outcome through message boxes.
 */
#include "link/Transact.h"

#include <QCoreApplication>
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/TransactView.h"
#include "link/HostLink.h"

namespace zarvo {

int SendFrame(HostLink& link, const QByteArray& payload) {
    // A payload outside these bounds would not fit the report or lacks its header; sending
    // it would put garbage on the wire.
    if (payload.size() < kMinPayload || payload.size() > kMaxPayload) return 0;

    link.setRequest(payload);
    if (link.WriteReport() == 0) {
        link.prompter().show(QCoreApplication::translate("Transact", "设备未连接，请连接设备！"),
                             QCoreApplication::translate("Transact", "失败1"), MsgIcon::None,
                             MsgButtons::Ok);
        return 0;
    }
    return 1;
}

int Transact(HostLink& link, TransactView& view, const QByteArray& payload, bool expectReply) {
    if (SendFrame(link, payload) == 0) return 0;

    Prompter& prompter = link.prompter();
    // With no reply to wait for, a completed write already counts as success, and no success box
    // appears.
    if (!expectReply) {
        view.setProgress(0);
        return 1;
    }

    for (;;) {
        if (link.ReadReport() == 0) {
            prompter.show(QCoreApplication::translate("Transact", "读取数据失败，请重新发送！"),
                          QCoreApplication::translate("Transact", "失败2"), MsgIcon::Exclamation,
                          MsgButtons::Ok);
            return 0;
        }
        link.log().selectLast();
        if (!IsValidReply(link.ReplyReport)) {
            prompter.show(QCoreApplication::translate("Transact", "发送数据失败，请重新发送！"),
                          QCoreApplication::translate("Transact", "发送失败3"), MsgIcon::Error,
                          MsgButtons::Ok);
            view.setProgress(0);
            view.clearVoiceSlots();
            return 0;
        }
        // Byte 4 holds the command code, because the payload starts at byte 3 with the direction.
        // A valid reply to another command is passed over and the next report is read.
        if (link.ReplyReport[4] == link.RequestReport[4]) break;
    }

    view.setProgress(99);
    prompter.show(QCoreApplication::translate("Transact", "数据发送成功！"),
                  QCoreApplication::translate("Transact", "发送成功"), MsgIcon::Exclamation,
                  MsgButtons::Ok);
    view.setProgress(0);
    return 1;
}

}  // namespace zarvo

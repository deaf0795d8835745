/*
 * Writes and reads the device's serial number, each with one Transact call on ws.link whose return
 * of 0 counts as failure, and shows the outcome through ws.prompter.
 */
#include "operations/SerialNumbers.h"

#include "link/Transact.h"
#include "operations/Workspace.h"
#include "protocol/SerialPayloads.h"

#include <QCoreApplication>

namespace zarvo {

bool WriteSerial(Workspace& ws) {
    const bool ok = Transact(ws.link, ws, writeSerialPayload(), true) != 0;
    ws.prompter.show(ok ? QCoreApplication::translate("SerialNumbers", "写串号成功！")
                        : QCoreApplication::translate("SerialNumbers", "写串号失败！"),
                     kAppTitle);
    return ok;
}

bool ReadSerial(Workspace& ws, QString* text) {
    if (Transact(ws.link, ws, readSerialPayload(), true) == 0) {
        ws.prompter.show(QCoreApplication::translate("SerialNumbers", "读串号失败！"), kAppTitle);
        return false;
    }
    const QString serial = serialReplyText(ws.link.ReplyReport);
    // *text is filled only after a successful exchange; a failed read leaves the caller's string
    // as it was.
    if (text != nullptr) *text = serial;
    ws.prompter.show(serial, kAppTitle);
    return true;
}

}  // namespace zarvo

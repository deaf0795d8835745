/*
 * Builds the payloads that write and read the serial number and turns a reply into hex text.
 */
#include "protocol/SerialPayloads.h"

#include "BuildConfig.h"

namespace zarvo {

QByteArray serialBytes() {
    return QByteArray::fromHex(QByteArray(build::kSerialBytesHex));
}

QByteArray writeSerialPayload() {
    return makePayload(cmd::kWriteSerial, serialBytes());
}

QByteArray readSerialPayload() {
    return makePayload(cmd::kReadSerial);
}

QString serialReplyText(const Report& reply) {
    // The length byte can say up to 255; the cap keeps the loop within the data area.
    const int len = qMin<int>(reply[5], kMaxDataLength);
    QString out;
    for (int i = 0; i < len; ++i) out += QString::asprintf("%02x", reply[6 + i]);
    return out;
}

}  // namespace zarvo

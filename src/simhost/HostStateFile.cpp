/*
 * Turns a simulated host into JSON and back, keeps that JSON in a file, and prints the same state
 * as text for people. Loading parses the file, builds a complete new state from its fields and
 * hands it to the host in one step; any refusal before that leaves the host untouched. Absent
 * fields take defaults, so a file that names only some of them still loads. A field added to the
 * state needs a line in both toJson and fromJson to survive a save and a load.
 */
#include "simhost/HostStateFile.h"

#include "simhost/EmulatedHost.h"
#include "simhost/FaultKinds.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <optional>

namespace zarvo::hoststate {

namespace {

// QByteArray::fromHex skips what is not a digit; a state file with such text is damaged.
std::optional<QByteArray> fromStrictHex(const QString& text) {
    // Two digits make a byte, so "0AF" is refused, as is "0G" by the loop below. Empty text passes
    // and gives an empty array.
    if (text.size() % 2 != 0) return std::nullopt;
    for (QChar c : text) {
        // isxdigit is defined only for values that fit an unsigned char, so a character outside
        // ASCII is replaced by 'x', which is not a hex digit and fails the test.
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x')) return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

QString hexSpaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}  // namespace

// Byte fields are written as upper-case hex without spaces, the form fromStrictHex accepts; a
// separator between bytes would make the file unreadable to it.
QJsonObject toJson(const EmulatedHost& host, TableForm table) {
    const HostState& d = host.state();
    QJsonObject o;
    o[QStringLiteral("plugged")] = d.plugged;
    o[QStringLiteral("version")] = d.version;
    o[QStringLiteral("serial")] = QString::fromLatin1(d.serial.toHex().toUpper());
    QJsonObject ch;
    ch[QStringLiteral("frequency")] = static_cast<qint64>(d.channel.frequency);
    ch[QStringLiteral("dcs")] = d.channel.dcs;
    ch[QStringLiteral("ctcssPeriodUs")] = d.channel.ctcssPeriodUs;
    o[QStringLiteral("channel")] = ch;
    o[QStringLiteral("hostClock")] = QString::fromLatin1(d.clockBytes.toHex().toUpper());
    // Without this key fromJson leaves the table empty unless the caller passes it in
    // `tableApart`, so whoever leaves the table out has to keep it elsewhere.
    if (table == TableForm::Inside)
        o[QStringLiteral("tableImage")] = QString::fromLatin1(d.image.toHex().toUpper());
    o[QStringLiteral("firmware")] = QString::fromLatin1(d.firmware.toHex().toUpper());
    // Written for whoever looks at the file; fromJson does not read it, so a digest that does not
    // match the firmware does not stop a load.
    o[QStringLiteral("firmwareSha256")] = QString::fromLatin1(
        QCryptographicHash::hash(d.firmware, QCryptographicHash::Sha256).toHex());
    QJsonArray presses;
    for (const QByteArray& p : d.presses) presses.append(QString::fromLatin1(p.toHex().toUpper()));
    o[QStringLiteral("pendingPresses")] = presses;
    o[QStringLiteral("learnWaitMs")] = d.learnWaitMs;
    o[QStringLiteral("searchDelayMs")] = d.searchDelayMs;
    o[QStringLiteral("replyDelayMs")] = d.replyDelayMs;
    o[QStringLiteral("inputReportLength")] = d.inputLength;
    o[QStringLiteral("outputReportLength")] = d.outputLength;
    // These spellings are fed back to armFault on loading, so whatever armedFaults returns must be
    // something armFault accepts.
    o[QStringLiteral("faults")] = QJsonArray::fromStringList(host.armedFaults());
    QJsonArray extras;
    for (const HidDeviceInfo& e : d.extras) {
        QJsonObject x;
        x[QStringLiteral("path")] = e.path;
        x[QStringLiteral("vendorId")] = e.vendorId;
        x[QStringLiteral("productId")] = e.productId;
        x[QStringLiteral("release")] = e.release;
        x[QStringLiteral("manufacturer")] = e.manufacturer;
        x[QStringLiteral("product")] = e.product;
        extras.append(x);
    }
    o[QStringLiteral("extraDevices")] = extras;
    o[QStringLiteral("hostIndex")] = d.hostIndex;
    // The key is left out when no serial string was set. An empty string is written as such,
    // because it means the device reports none, while an absent key means the default.
    if (d.usbSerial) o[QStringLiteral("usbSerial")] = *d.usbSerial;
    o[QStringLiteral("voiceFolder")] = d.voiceFolder;
    return o;
}

bool fromJson(EmulatedHost& host, const QJsonObject& o, QString* error,
              const QByteArray* tableApart) {
    // Returns false itself, so a check can set the message and leave in one statement.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // A missing key counts as success and leaves the default in place; false means the text is
    // there but is not strict hex.
    auto hexField = [&](const QString& key, QByteArray* out) {
        if (!o.contains(key)) return true;
        const std::optional<QByteArray> bytes = fromStrictHex(o.value(key).toString());
        if (!bytes) return false;
        *out = *bytes;
        return true;
    };

    // Build the new state aside, so that a bad file leaves the host as it was.
    HostState next;
    next.version = o.value(QStringLiteral("version")).toString(next.version);
    next.plugged = o.value(QStringLiteral("plugged")).toBool(true);
    if (!hexField(QStringLiteral("serial"), &next.serial))
        return fail(QStringLiteral("serial is not hex"));
    // The size is checked as well because describe and the host's default image index bytes 0 to 2
    // directly. A missing key passes, since the default is already three zero bytes.
    if (!hexField(QStringLiteral("hostClock"), &next.clockBytes) || next.clockBytes.size() != 3)
        return fail(QStringLiteral("hostClock must be three hex bytes"));
    // A table handed in separately takes precedence, and a tableImage in the JSON is then not even
    // checked.
    if (tableApart)
        next.image = *tableApart;
    else if (!hexField(QStringLiteral("tableImage"), &next.image))
        return fail(QStringLiteral("tableImage is not hex"));
    if (!hexField(QStringLiteral("firmware"), &next.firmware))
        return fail(QStringLiteral("firmware is not hex"));
    const QJsonObject ch = o.value(QStringLiteral("channel")).toObject();
    // The frequency is cut to its low 24 bits: 0x1000001 becomes 1.
    next.channel.frequency = static_cast<quint32>(
        ch.value(QStringLiteral("frequency")).toInteger(next.channel.frequency) & 0xFFFFFF);
    next.channel.dcs =
        static_cast<quint16>(ch.value(QStringLiteral("dcs")).toInt(next.channel.dcs));
    next.channel.ctcssPeriodUs = static_cast<quint16>(
        ch.value(QStringLiteral("ctcssPeriodUs")).toInt(next.channel.ctcssPeriodUs));
    // Order matters: the host answers learn requests from the front of this queue. One bad entry
    // refuses the whole file.
    for (const QJsonValue& v : o.value(QStringLiteral("pendingPresses")).toArray()) {
        const std::optional<QByteArray> code = fromStrictHex(v.toString());
        if (!code || code->size() != 3)
            return fail(QStringLiteral("key press %1 is not six hex digits").arg(v.toString()));
        next.presses.push_back(*code);
    }
    // A negative wait becomes 0, as do the two delays below.
    next.learnWaitMs = std::max(0, o.value(QStringLiteral("learnWaitMs")).toInt(next.learnWaitMs));
    // Too short for a person at the panel; a file that holds it never chose it.
    if (next.learnWaitMs == EmulatedHost::kOldDefaultLearnWaitMs)
        next.learnWaitMs = EmulatedHost::kDefaultLearnWaitMs;
    next.searchDelayMs =
        std::max(0, o.value(QStringLiteral("searchDelayMs")).toInt(next.searchDelayMs));
    next.replyDelayMs =
        std::max(0, o.value(QStringLiteral("replyDelayMs")).toInt(next.replyDelayMs));
    next.inputLength = o.value(QStringLiteral("inputReportLength")).toInt(kReportSize);
    next.outputLength = o.value(QStringLiteral("outputReportLength")).toInt(kReportSize);
    for (const QJsonValue& v : o.value(QStringLiteral("extraDevices")).toArray()) {
        const QJsonObject x = v.toObject();
        HidDeviceInfo e;
        e.path = x.value(QStringLiteral("path")).toString();
        e.vendorId = static_cast<quint16>(x.value(QStringLiteral("vendorId")).toInt());
        e.productId = static_cast<quint16>(x.value(QStringLiteral("productId")).toInt());
        e.release = static_cast<quint16>(x.value(QStringLiteral("release")).toInt());
        e.manufacturer = x.value(QStringLiteral("manufacturer")).toString();
        e.product = x.value(QStringLiteral("product")).toString();
        next.extras.push_back(e);
    }
    next.hostIndex = o.value(QStringLiteral("hostIndex")).toInt(0);
    // A missing or null value leaves the serial unset, so the default for the host's place
    // applies; an empty string is a setting of its own and is kept.
    next.usbSerial.reset();
    if (o.value(QStringLiteral("usbSerial")).isString())
        next.usbSerial = o.value(QStringLiteral("usbSerial")).toString();
    next.voiceFolder = o.value(QStringLiteral("voiceFolder")).toString();

    // Faults go through their CLI spelling, so the file and the command line agree.
    for (const QJsonValue& f : o.value(QStringLiteral("faults")).toArray()) {
        // Faults come after the plain fields because arming one may change such a field, and
        // reading the field afterwards would undo it. The list is armed in file order, which keeps
        // the order of the reply faults.
        QString why;
        if (!armFault(next, f.toString(), &why)) return fail(why);
    }
    // The host changes here for the first time, after every check has passed.
    host.setState(std::move(next));
    return true;
}

bool load(EmulatedHost& host, const QString& path, QString* error) {
    QFile file(path);
    // A missing file is no error: the host keeps the state it has, which lets a first run start
    // without one.
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON may still be an array, for which the parser reports no error; hence the second
    // test and its own message.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return false;
    }
    return fromJson(host, doc.object(), error);
}

bool save(const EmulatedHost& host, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure midway
    // leaves the previous state file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(toJson(host)).toJson(QJsonDocument::Indented));
    // The result of write() needs no check of its own: commit() also fails when an earlier write
    // did.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

// Builds one line per item, plus one for each table block, and ends the text with a line feed. An
// empty item is shown as "none" in most places, so that it is not mistaken for a line cut short.
QString describe(const EmulatedHost& host) {
    const HostState& d = host.state();
    QStringList lines;
    // The four strings fill %1 to %4 in one call; the two numbers then go to the lowest places
    // left, %5 and %6.
    lines << QStringLiteral("host: %1 (%2, %3:%4, reports %5/%6 bytes)")
                 .arg(d.plugged ? QStringLiteral("plugged in") : QStringLiteral("unplugged"),
                      host.deviceInfo().path, QStringLiteral("0483"), QStringLiteral("1234"))
                 .arg(d.inputLength)
                 .arg(d.outputLength);
    // Asks the device description, since the state's own field may be unset while the host still
    // reports a default serial.
    const QString usbSerial = host.deviceInfo().serialNumber;
    lines << QStringLiteral("usb serial: %1")
                 .arg(usbSerial.isEmpty() ? QStringLiteral("none") : usbSerial);
    lines << QStringLiteral("version: %1").arg(d.version);
    lines << QStringLiteral("serial: %1").arg(QString::fromLatin1(d.serial.toHex().toUpper()));
    lines << QStringLiteral("channel: frequency %1 x 100 Hz, DCS %2, CTCSS period %3 us")
                 .arg(d.channel.frequency)
                 .arg(d.channel.dcs)
                 .arg(d.channel.ctcssPeriodUs);
    // The cast keeps a byte of 0x80 or more from printing as negative. Each byte is a plain binary
    // number, so 0x17 shows as 23, and 9 is padded to 09.
    lines << QStringLiteral("host clock: %1:%2:%3")
                 .arg(static_cast<quint8>(d.clockBytes[0]), 2, 10, QLatin1Char('0'))
                 .arg(static_cast<quint8>(d.clockBytes[1]), 2, 10, QLatin1Char('0'))
                 .arg(static_cast<quint8>(d.clockBytes[2]), 2, 10, QLatin1Char('0'));
    lines << QStringLiteral("voice folder: %1")
                 .arg(d.voiceFolder.isEmpty() ? QStringLiteral("none") : d.voiceFolder);
    if (d.image.isEmpty()) {
        lines << QStringLiteral("table image: none");
    } else {
        lines << QStringLiteral("table image: %1 bytes").arg(d.image.size());
        // An image of 70 bytes gives blocks 0, 1 and 2, the last with the 6 bytes left over; mid()
        // stops at the end by itself.
        for (qsizetype at = 0; at < d.image.size(); at += 32) {
            lines << QStringLiteral("  block %1: %2")
                         .arg(at / 32, 3)
                         .arg(hexSpaced(d.image.mid(at, 32)));
        }
    }
    lines << QStringLiteral("firmware: %1 bytes, SHA-256 %2")
                 .arg(d.firmware.size())
                 .arg(QString::fromLatin1(
                     QCryptographicHash::hash(d.firmware, QCryptographicHash::Sha256).toHex()));
    QStringList presses;
    for (const QByteArray& p : d.presses) presses << QString::fromLatin1(p.toHex().toUpper());
    lines << QStringLiteral("pending key presses: %1")
                 .arg(presses.isEmpty() ? QStringLiteral("none") : presses.join(QLatin1Char(' ')));
    lines << QStringLiteral("learn wait: %1 ms, search delay: %2 ms, reply delay: %3 ms")
                 .arg(d.learnWaitMs)
                 .arg(d.searchDelayMs)
                 .arg(d.replyDelayMs);
    const QStringList faults = host.armedFaults();
    lines << QStringLiteral("faults: %1")
                 .arg(faults.isEmpty() ? QStringLiteral("none")
                                       : faults.join(QStringLiteral(", ")));
    // The stored index counts from 0 and the printed position from 1, so index 0 reads as position
    // 1.
    lines << QStringLiteral("other HID devices: %1, host listed at position %2")
                 .arg(d.extras.size())
                 .arg(host.hostIndex() + 1);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace zarvo::hoststate

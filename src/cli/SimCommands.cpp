/*
 * Drives the simulated hosts from the command line: key presses, faults, a radio channel, a serial
 * string and a view of the state. The single handler first settles the cases that need no
 * particular host, then picks one by --device, and then passes the remaining arguments to the
 * subcommand. Malformed subcommands end in UsageError, while a host that cannot be chosen gives a
 * message and a failure status.
 */
#include "cli/CliApp.h"
#include "common/KeyTypes.h"
#include "link/HostChoice.h"
#include "operations/Workspace.h"
#include "protocol/TableRecord.h"
#include "simhost/EmulatedHost.h"
#include "simhost/FaultKinds.h"
#include "simhost/HostStateFile.h"

#include <QCoreApplication>

namespace zarvo::cli {

namespace {

// Reads bytes 6 to 8 as plain binary numbers, with 0xFF as an unset part: 12, 5 and 0xFF give
// "12:05:--". The caller must make sure that the image is long enough.
QString clockText(const QByteArray& image) {
    auto part = [&](int i) {
        const quint8 b = static_cast<quint8>(image[i]);
        return b == 0xFF ? QStringLiteral("--")
                         : QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
    };
    return part(6) + QLatin1Char(':') + part(7) + QLatin1Char(':') + part(8);
}

// The kept table image in words: the parameters, the clock, one line per record.
void printImage(QTextStream& out, const QByteArray& image) {
    // The first 32 bytes hold the parameters and the clock. Anything shorter cannot be read by the
    // fixed offsets below and counts as no table.
    if (image.size() < 32) {
        out << "table: none\n";
        return;
    }
    const auto* b = reinterpret_cast<const quint8*>(image.constData());
    // TIME takes two bytes, the high one first: 1 and 44 give 256 + 44 = 300. The other values
    // take one byte each.
    out << QStringLiteral("parameters: SOUND=%1 TIME=%2 NUM=%3 PAUSE=%4 VOICE=%5\n")
               .arg(b[0])
               .arg((b[1] << 8) | b[2])
               .arg(b[3])
               .arg(b[4])
               .arg(b[5]);
    out << "clock: " << clockText(image) << '\n';
    // One block is taken off for the parameters: 96 bytes make 3 blocks and so 2 records. An
    // incomplete block at the end is dropped by the division, and 32 bytes alone give 0 records.
    const int records = static_cast<int>(image.size() / 32) - 1;
    out << "records: " << records << '\n';
    // Starts at 1 because block 0 is not a record: record 1 begins at byte 32, record 2 at byte
    // 64.
    for (int i = 1; i <= records; ++i) {
        const RelationRow r = TableRecord::decode(b + 32 * i, QString());
        QStringList fields = {r.code + r.key, r.type};
        // Only these two types have details to add. A record of another type is printed with just
        // its code, key and type.
        if (r.type == kTypeCall) {
            fields << QStringLiteral("name=\"%1\"").arg(r.name)
                   << QStringLiteral("display=") + r.display << QStringLiteral("folder=") + r.folder
                   << QStringLiteral("file=") + r.mp3Name;
        } else if (r.type == kTypeCancelOthers) {
            QStringList cancels;
            for (const QString& c : r.cancels) cancels << QStringLiteral("\"%1\"").arg(c);
            fields << QStringLiteral("cancels=") + cancels.join(QLatin1Char(','));
        }
        out << QStringLiteral("%1: ").arg(i) << fields.join(QLatin1Char(' ')) << '\n';
    }
}

// The simulated host --device names, of those given with --simulated-host; a lone one without
// a name. Null, with the reason and the hosts shown, when the name picks none.
EmulatedHost* chosenHost(CliApp& app, const QString& device) {
    std::vector<HidDeviceInfo> hosts;
    // Filled in index order, so that the index in the choice also fits app.simulated().
    for (int i = 0; i < app.simulatedCount(); ++i) hosts.push_back(app.simulated(i)->deviceInfo());
    const HostChoice choice = chooseHost(hosts, device);
    if (choice.outcome == HostChoice::Outcome::Chosen) return app.simulated(choice.index);
    app.ws().prompter.show(choiceFailureText(choice, device, static_cast<int>(hosts.size())) +
                               QLatin1Char('\n') + hostListLines(hosts).join(QLatin1Char('\n')),
                           kAppTitle, MsgIcon::Error);
    return nullptr;
}

int sim(CliApp& app, QStringList args) {
    const QString device = takeOption(args, QStringLiteral("--device"));
    if (app.simulated() == nullptr || args.isEmpty()) {
        throw UsageError{
            QStringLiteral("sim [--device D] press CODE | fault KIND[=N] | fault help | show | "
                           "channel FREQ DCS PERIOD | usb-serial TEXT | help")};
    }
    const QString what = args.takeFirst();
    // Refused before a host is chosen, and help is refused with --json as well.
    if (app.json() != nullptr && what != QStringLiteral("show"))
        throw UsageError{QStringLiteral("of the sim commands only sim show has --json output")};
    // Answered before a host is chosen, so help also works when several hosts are given and none
    // is named. "fault help" has to be caught here, or "help" would go to armFault() as a kind.
    if (what == QStringLiteral("help") ||
        (what == QStringLiteral("fault") && args == QStringList{QStringLiteral("help")})) {
        app.out << QCoreApplication::translate("SimCommands", "故障种类（sim fault KIND[=N]）：")
                << '\n'
                << faultKindsText();
        return kExitOk;
    }
    EmulatedHost* host = chosenHost(app, device);
    if (host == nullptr) return kExitFailed;
    if (what == QStringLiteral("usb-serial")) {
        if (args.size() != 1) throw UsageError{QStringLiteral("sim usb-serial takes one TEXT")};
        // An empty TEXT: a host that reports no serial string.
        host->setUsbSerial(args.first());
        return kExitOk;
    }
    if (what == QStringLiteral("press")) {
        // The count is tested first, so args.first() is not reached with an empty list. A code the
        // host does not take gives the same usage error.
        if (args.size() != 1 || !host->queueKeyPress(args.first())) {
            throw UsageError{QStringLiteral("sim press takes six hexadecimal digits")};
        }
        return kExitOk;
    }
    if (what == QStringLiteral("fault")) {
        if (args.size() != 1) throw UsageError{QStringLiteral("sim fault takes one KIND[=N]")};
        QString error;
        // The reason comes from the host and is passed on as the usage error.
        if (!host->armFault(args.first(), &error)) throw UsageError{error};
        return kExitOk;
    }
    if (what == QStringLiteral("channel")) {
        if (args.size() != 3) throw UsageError{QStringLiteral("sim channel FREQ DCS PERIOD")};
        bool ok1 = false, ok2 = false, ok3 = false;
        const uint freq = args[0].toUInt(&ok1);
        const uint dcs = args[1].toUInt(&ok2);
        const uint period = args[2].toUInt(&ok3);
        // Text that is not a number, a negative number included, fails in toUInt(). The upper
        // limits are 24 bits for FREQ and 16 bits for the others, so the casts below lose nothing.
        // In units of 100 Hz, 4339200 stands for 433.92 MHz.
        if (!ok1 || !ok2 || !ok3 || freq > 0xFFFFFF || dcs > 0xFFFF || period > 0xFFFF) {
            throw UsageError{QStringLiteral(
                "FREQ is 0..16777215 (100 Hz units), DCS and PERIOD (µs) are 0..65535")};
        }
        host->setChannel(
            RadioChannel{freq, static_cast<quint16>(dcs), static_cast<quint16>(period)});
        return kExitOk;
    }
    if (what == QStringLiteral("show")) {
        if (!args.isEmpty()) throw UsageError{QStringLiteral("sim show takes no arguments")};
        if (JsonOutput* json = app.json()) {
            // The state as its file holds it, the table image inside.
            json->data.insert(QStringLiteral("state"), hoststate::toJson(*host));
            return kExitOk;
        }
        const QString text = hoststate::describe(*host);
        app.out << text;
        // Makes sure that the table image starts on a line of its own.
        if (!text.endsWith(QLatin1Char('\n'))) app.out << '\n';
        printImage(app.out, host->tableImage());
        return kExitOk;
    }
    // Reached only once a host has been chosen, so with an unclear --device that message comes
    // first.
    throw UsageError{QStringLiteral("unknown sim command: ") + what};
}

}  // namespace

// A single entry covers all the subcommands, so its flags hold for each of them. That is why sim()
// itself has to limit --json to show.
const CliCommandTable& simCommands() {
    static const CliCommandTable table = {
        {QStringLiteral("sim"),
         QStringLiteral("[--device D] press CODE | fault KIND[=N] | fault help | show | "
                        "channel FREQ DCS PERIOD | usb-serial TEXT | help"),
         QStringLiteral("drive the simulated host's state file"), sim,
         CliCommand::SimulatedHost | CliCommand::Json},
    };
    return table;
}

}  // namespace zarvo::cli

/*
 * Offers two commands close to the link: one searches for hosts and lists them, the other sends a
 * payload given as hexadecimal bytes. The listing works from what the link remembers of its latest
 * search, so the search has to come before any of those results are read. Both turn their outcome
 * into an exit status and use UsageError for a wrong command line.
 */
#include "cli/CliApp.h"
#include "link/HostChoice.h"
#include "link/Transact.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace zarvo::cli {

namespace {

// The ids become four lower-case hexadecimal digits with leading zeros: 1155 is written "0483".
// The member "host" is true only for the device that is open, not for every host found.
QJsonObject deviceJson(const HidDeviceInfo& d, bool open) {
    return QJsonObject{
        {QStringLiteral("node"), d.path},
        {QStringLiteral("vendorId"), QStringLiteral("%1").arg(d.vendorId, 4, 16, QLatin1Char('0'))},
        {QStringLiteral("productId"),
         QStringLiteral("%1").arg(d.productId, 4, 16, QLatin1Char('0'))},
        {QStringLiteral("release"), d.release},
        {QStringLiteral("manufacturer"), d.manufacturer},
        {QStringLiteral("product"), d.product},
        {QStringLiteral("serial"), d.serialNumber},
        {QStringLiteral("host"), open}};
}

// devices [--device D]: the search's log lines, then every attached host with its serial and
// node. A lone host, or the one named, is opened; of several none is, and none is missing.
int devices(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString device = takeOption(args, QStringLiteral("--device"));
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("devices takes no arguments but --device")};
    // The choice has to be set before FindHost(), which takes no argument.
    ws.link.chooseDevice(device);
    const bool wasEnabled = app.log().enabled;
    app.log().enabled = true;  // the device lines are this command's output
    const int found = ws.link.FindHost();
    // Put back, so that forcing the log on lasts only for the search.
    app.log().enabled = wasEnabled;
    const std::vector<HidDeviceInfo>& hosts = ws.link.lastHosts();
    const std::optional<HidDeviceInfo> open = ws.link.openHost();
    // Devices are matched by path, since serial strings may be empty or alike.
    const auto isOpen = [&](const HidDeviceInfo& d) { return open && open->path == d.path; };
    if (JsonOutput* json = app.json()) {
        QJsonArray devices;
        // Two lists: every device the search examined, and below only the hosts, with the names
        // given to them.
        for (const HidDeviceInfo& d : ws.link.examinedDevices())
            devices.append(deviceJson(d, isOpen(d)));
        QJsonArray named;
        for (const NamedHost& h : nameHosts(hosts)) {
            named.append(QJsonObject{{QStringLiteral("name"), h.name},
                                     {QStringLiteral("serial"), h.info.serialNumber},
                                     {QStringLiteral("node"), h.info.path},
                                     {QStringLiteral("open"), isOpen(h.info)}});
        }
        json->data.insert(QStringLiteral("devices"), devices);
        json->data.insert(QStringLiteral("hosts"), named);
        json->data.insert(QStringLiteral("hostFound"), found == 1);
    } else {
        for (const QString& line : hostListLines(hosts)) app.out << line << '\n';
        app.out.flush();
    }
    const HostChoice& choice = ws.link.lastChoice();
    // Several hosts with none chosen still count as success, because the list is the result asked
    // for.
    if (found == 1 || choice.outcome == HostChoice::Outcome::Ambiguous) return kExitOk;
    // Hosts may be attached here, but none fits the given device. The message therefore names the
    // device and the number of hosts.
    if (choice.outcome == HostChoice::Outcome::NotFound) {
        ws.prompter.show(choiceFailureText(choice, device, static_cast<int>(hosts.size())),
                         kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    ws.prompter.show(QCoreApplication::translate("LinkCommands", "设备未连接，请连接设备！"),
                     QCoreApplication::translate("LinkCommands", "失败1"));
    return kExitFailed;
}

int transact(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    // Must come out before the rest is parsed, as everything left over is read as payload bytes.
    const bool noReply = takeFlag(args, QStringLiteral("--no-reply"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("transact needs the payload bytes")};
    const QByteArray payload = parseHexBytes(args);
    // Counted after parsing, so the limits are in bytes, not arguments. Both ends are allowed: 4
    // and 62 pass, 3 and 63 are refused before anything is sent.
    if (payload.size() < 4 || payload.size() > 62) {
        throw UsageError{QStringLiteral("a payload has 4 to 62 bytes, not %1").arg(payload.size())};
    }
    // Only a result of 1 is success.
    return Transact(ws.link, ws, payload, !noReply) == 1 ? kExitOk : kExitFailed;
}

}  // namespace

const CliCommandTable& linkCommands() {
    static const CliCommandTable table = {
        {QStringLiteral("devices"), QStringLiteral("[--device D]"),
         QStringLiteral("search the host, print the devices examined and every host attached"),
         devices, CliCommand::Json},
        {QStringLiteral("transact"), QStringLiteral("[--no-reply] [--device D] HEX..."),
         QStringLiteral("send one payload (direction, command, N, data, checksum)"), transact,
         CliCommand::Host},
    };
    return table;
}

}  // namespace zarvo::cli

#include "cli/CliApp.h"
#include "link/Transact.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace zarvo::cli {

namespace {

int devices(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    if (!args.isEmpty()) throw UsageError{QStringLiteral("devices takes no arguments")};
    const bool wasEnabled = app.log().enabled;
    app.log().enabled = true;  // the device lines are this command's output
    const int found = ws.link.FindHost();
    app.log().enabled = wasEnabled;
    if (JsonOutput* json = app.json()) {
        const std::optional<HidDeviceInfo> host = ws.link.openHost();
        QJsonArray devices;
        for (const HidDeviceInfo& d : ws.link.examinedDevices()) {
            devices.append(
                QJsonObject{{QStringLiteral("node"), d.path},
                            {QStringLiteral("vendorId"),
                             QStringLiteral("%1").arg(d.vendorId, 4, 16, QLatin1Char('0'))},
                            {QStringLiteral("productId"),
                             QStringLiteral("%1").arg(d.productId, 4, 16, QLatin1Char('0'))},
                            {QStringLiteral("release"), d.release},
                            {QStringLiteral("manufacturer"), d.manufacturer},
                            {QStringLiteral("product"), d.product},
                            {QStringLiteral("serial"), d.serialNumber},
                            {QStringLiteral("host"), host && host->path == d.path}});
        }
        json->data.insert(QStringLiteral("devices"), devices);
        json->data.insert(QStringLiteral("hostFound"), found == 1);
    }
    if (found == 1) return kExitOk;
    ws.prompter.show(QCoreApplication::translate("LinkCommands", "设备未连接，请连接设备！"),
                     QCoreApplication::translate("LinkCommands", "失败1"));
    return kExitFailed;
}

int transact(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const bool noReply = takeFlag(args, QStringLiteral("--no-reply"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("transact needs the payload bytes")};
    const QByteArray payload = parseHexBytes(args);
    if (payload.size() < 4 || payload.size() > 62) {
        throw UsageError{QStringLiteral("a payload has 4 to 62 bytes, not %1").arg(payload.size())};
    }
    return Transact(ws.link, ws, payload, !noReply) == 1 ? kExitOk : kExitFailed;
}

}  // namespace

const CliCommandTable& linkCommands() {
    static const CliCommandTable table = {
        {QStringLiteral("devices"),
         {},
         QStringLiteral("search the host, print the devices examined"),
         devices,
         CliCommand::Json},
        {QStringLiteral("transact"), QStringLiteral("[--no-reply] HEX..."),
         QStringLiteral("send one payload (direction, command, N, data, checksum)"), transact},
    };
    return table;
}

}  // namespace zarvo::cli

#include "cli/CliApp.h"
#include "link/Transact.h"
#include "operations/Workspace.h"

namespace zarvo::cli {

int runLinkCommand(CliApp& app, const QString& command, QStringList args) {
    Workspace& ws = app.ws();
    if (command == QStringLiteral("devices")) {
        if (!args.isEmpty()) throw UsageError{QStringLiteral("devices takes no arguments")};
        const bool wasEnabled = app.log().enabled;
        app.log().enabled = true;  // the device lines are this command's output
        const int found = ws.link.FindHost();
        app.log().enabled = wasEnabled;
        return found == 1 ? kExitOk : kExitFailed;
    }
    // transact
    const bool noReply = takeFlag(args, QStringLiteral("--no-reply"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("transact needs the payload bytes")};
    const QByteArray payload = parseHexBytes(args);
    if (payload.size() < 4 || payload.size() > 62) {
        throw UsageError{QStringLiteral("a payload has 4 to 62 bytes, not %1").arg(payload.size())};
    }
    return Transact(ws.link, ws, payload, !noReply) == 1 ? kExitOk : kExitFailed;
}

}  // namespace zarvo::cli

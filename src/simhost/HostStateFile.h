#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zarvo {

class EmulatedHost;

// The simulated host's state as JSON, and a readable description of it. Replies still
// pending and half-received transfers are not part of it.
namespace hoststate {

// Where the table image goes: inside the JSON as "tableImage" in hex, or apart (left out,
// the shared state file keeping it in a file of its own).
enum class TableForm { Inside, Apart };

QJsonObject toJson(const EmulatedHost& host, TableForm table = TableForm::Inside);
// Without `tableApart` the image is the JSON's "tableImage" (none when it is missing); with
// it, that key is not looked at and the image is *tableApart. A bad state leaves the host as
// it was and says why in *error. Devices already opened keep talking to the host; traffic in
// flight stays, unless the state unplugs the host.
bool fromJson(EmulatedHost& host, const QJsonObject& json, QString* error = nullptr,
              const QByteArray* tableApart = nullptr);

// The state in one file with the table inside. A missing file leaves the defaults and
// succeeds.
bool load(EmulatedHost& host, const QString& path, QString* error = nullptr);
bool save(const EmulatedHost& host, const QString& path, QString* error = nullptr);

// A readable dump: presence, version, serial, channel, clock, the table image in hex (one
// 32-byte block per line), firmware size and SHA-256, key presses, timings, faults.
QString describe(const EmulatedHost& host);

}  // namespace hoststate
}  // namespace zarvo

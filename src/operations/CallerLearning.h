#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

class Workspace;

// Button 1066: asks the host for the feature code of the next caller key pressed and adds one
// row per key to the current configuration file; the reload keeps the grid's unstored edits.
// Returns 1 when the host reported a caller and its new keys were stored; when the store
// refuses them, none is kept and the cause is shown.
int LearnCaller(Workspace& ws);

// The keys a press of one caller brings, split into those the open file lacks and those it
// already has, in key order.
struct CallerKeys {
    QString code;       // the first five digits of the feature code
    QStringList fresh;  // not in the table yet
    QStringList known;  // already registered
};

// The keys of the caller whose six-digit feature code the host reported: keyCount keys
// numbered 1..N, or, with keyFromCode (a count of one), the single key the sixth digit names.
CallerKeys callerKeys(const Workspace& ws, const QString& feature, int keyCount, bool keyFromCode);

// Stores keys of caller code into the current file, all together or not at all. False when
// the store refused them (nothing is kept; the caller tells the user). No reload.
bool StoreCallerKeys(Workspace& ws, const QString& code, const QStringList& keys);

}  // namespace zarvo

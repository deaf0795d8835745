#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarvo {

class Workspace;

// One press of a caller during a continuous run, as the fronts list it.
struct LearnedCaller {
    QString code;            // the caller's five-digit code
    QStringList added;       // its keys stored by this press
    QStringList skipped;     // its keys already registered, left as they were
    QString name;            // the display text its first key got; empty for none
    bool nameStored = true;  // false when the store refused the named row
};

// How a continuous run ended.
enum class ContinuousLearnEnd {
    Stopped,       // the stop was asked for
    CountReached,  // the number of new callers asked for was learned
    BadKeyCount,   // the key count is not 1..9
    BadName,       // the next name of the sequence breaks the display-text rule
    NotConnected,  // the learn request could not be written
    StoreFailed,   // the store refused a caller's keys; they are not kept
};

struct ContinuousLearnResult {
    ContinuousLearnEnd end = ContinuousLearnEnd::Stopped;
    int callers = 0;  // new callers learned (at least one key added)
    QString message;  // why the run ended, for every end but Stopped and CountReached
};

struct ContinuousLearnOptions {
    QString keyCountText;  // as the key-count box gives it
    QString firstName;     // the first name of a sequence (A01, 101); empty for none
    int maxCallers = 0;    // stop after this many new callers; 0 for no limit
    // Asked before each wait for a press; true ends the run.
    std::function<bool()> stopRequested;
    // Told of each press at once, after its rows are stored and the table reloaded.
    std::function<void(const LearnedCaller&)> onCaller;
};

// Learns callers one after another into the current configuration file: each press of a caller
// adds its new keys as a single learn does, skipping those already registered. With a name
// sequence, each new caller's first key becomes a call row (呼叫) with the next name, stored as
// 设置对应关系 stores it. A timeout (the host's 000000 reply or no reply at all) only starts the
// wait again. No message box is shown for a caller: every outcome is a value.
ContinuousLearnResult LearnCallersContinuously(Workspace& ws,
                                               const ContinuousLearnOptions& options);

// The line a front shows for one press.
QString describeLearnedCaller(const LearnedCaller& caller);

}  // namespace zarvo

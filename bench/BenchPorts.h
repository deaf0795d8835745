/*
 * Stands in for the user, the log and the stored settings while a benchmark runs a workspace.
 * Messages are answered at once and kept, log lines are only counted, and settings live in memory
 * as long as the object does. BenchWorkspace owns one of each port and hands them to its
 * Workspace, with the clock type chosen by the caller.
 */
#pragma once

// Quiet ports for benchmarks that drive whole operations.

#include "common/NullPorts.h"
#include "simhost/EmulatedHost.h"
#include "operations/Workspace.h"
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/Settings.h"

#include <QMap>
#include <QVariant>
#include <QStringList>

namespace zarvo::bench {

class QuietPrompter : public Prompter {
public:
    MsgResult show(const QString& text, const QString&, MsgIcon, MsgButtons) override {
        texts << text;
        return MsgResult::Ok;
    }
    QStringList texts;
};

class NullLog : public LogSink {
public:
    void append(const QString&) override { ++lines; }
    long lines = 0;
};

// Integers and texts share one map under "section/name", so 5 written as an integer reads back as
// the text "5". The default covers only an absent entry: a stored "abc" read as an integer gives
// 0.
class MapSettings : public Settings {
public:
    int readInt(const QString& s, const QString& n, int def) override {
        return m_values.value(s + QLatin1Char('/') + n, QVariant(def)).toInt();
    }
    QString readText(const QString& s, const QString& n, const QString& def) override {
        return m_values.value(s + QLatin1Char('/') + n, QVariant(def)).toString();
    }
    bool writeInt(const QString& s, const QString& n, int v) override {
        m_values[s + '/' + n] = v;
        return true;
    }
    bool writeText(const QString& s, const QString& n, const QString& v) override {
        m_values[s + '/' + n] = v;
        return true;
    }
    QString failureMessage() const override { return {}; }

private:
    QMap<QString, QVariant> m_values;
};

using NoFiles = NullFilePicker;
using NoSound = NullAudioPlayer;

// A workspace on quiet ports and the simulated host, on the clock the benchmark wants.
template <class ClockType>
struct BenchWorkspace {
    explicit BenchWorkspace(const QString& programFolder)
        : ws({settings, prompter, log, clock, files, player, host}, programFolder) {}

    ClockType clock;
    MapSettings settings;
    QuietPrompter prompter;
    NullLog log;
    NoFiles files;
    NoSound player;
    // Takes clock, and ws takes every port, so clock must stay above host and ws last: members are
    // constructed in declaration order.
    EmulatedHost host{clock};
    Workspace ws;
};
}  // namespace zarvo::bench

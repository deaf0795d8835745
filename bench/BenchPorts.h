#pragma once

// Quiet ports for benchmarks that drive whole operations.

#include "common/AudioPlayer.h"
#include "common/FilePicker.h"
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

class MapSettings : public Settings {
public:
    int readInt(const QString& s, const QString& n, int def) override {
        return m_values.value(s + QLatin1Char('/') + n, QVariant(def)).toInt();
    }
    QString readText(const QString& s, const QString& n, const QString& def) override {
        return m_values.value(s + QLatin1Char('/') + n, QVariant(def)).toString();
    }
    void writeInt(const QString& s, const QString& n, int v) override { m_values[s + '/' + n] = v; }
    void writeText(const QString& s, const QString& n, const QString& v) override {
        m_values[s + '/' + n] = v;
    }

private:
    QMap<QString, QVariant> m_values;
};

class NoFiles : public FilePicker {
public:
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

class NoSound : public AudioPlayer {
public:
    bool open(const QString&) override { return false; }
    bool isOpen() const override { return false; }
    qint64 lengthMs() override { return 0; }
    qint64 positionMs() override { return 0; }
    void play() override {}
    void playFrom(qint64) override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void close() override {}
};

}  // namespace zarvo::bench

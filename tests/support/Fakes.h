#pragma once

// Test doubles of the ports, shared by every suite.

#include "common/AudioPlayer.h"
#include "common/FilePicker.h"
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "common/TransactView.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <vector>

namespace zarvo::test {

struct Shown {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

// Records every message box; answers from a script, then with defaultAnswer.
class ScriptedPrompter : public Prompter {
public:
    MsgResult show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;
    std::vector<Shown> shown;
    std::deque<MsgResult> answers;
    MsgResult defaultAnswer = MsgResult::Ok;
    QStringList texts() const;
};

class VectorLog : public LogSink {
public:
    void append(const QString& line) override {
        lines.push_back(line);
        if (onAppend) onAppend(line);
    }
    void selectLast() override { ++selectLastCount; }
    // Called after each line is kept (a test's work "while" the line is written).
    std::function<void(const QString&)> onAppend;
    QStringList lines;
    int selectLastCount = 0;
};

// Profile in a map; values absent until written. With failWrites, every write fails and
// changes nothing, as a profile file that cannot be written.
class MemorySettings : public Settings {
public:
    int readInt(const QString& section, const QString& name, int def) override;
    QString readText(const QString& section, const QString& name, const QString& def) override;
    bool writeInt(const QString& section, const QString& name, int value) override;
    bool writeText(const QString& section, const QString& name, const QString& value) override;
    QString failureMessage() const override { return kFailureMessage; }
    QMap<QString, QVariant> values;  // "section/name" -> value
    QStringList writeOrder;          // "section/name" in the order written
    bool failWrites = false;
    static inline const QString kFailureMessage = QStringLiteral("设置文件 memory 无法写入");
};

class FakeFilePicker : public FilePicker {
public:
    QString openFile(const QString& filter, const QString& defaultSuffix) override;
    QString saveFile(const QString& filter, const QString& defaultSuffix,
                     const QString& startFolder, const QString& suggestedName) override;
    std::deque<QString> openAnswers;  // empty string = cancel
    std::deque<QString> saveAnswers;
    QStringList filters;
    // Each save dialog's start folder and suggested name, in order.
    QStringList saveFolders;
    QStringList saveNames;
};

class FakeTransactView : public TransactView {
public:
    void setProgress(int value) override { progress.push_back(value); }
    void clearVoiceSlots() override { ++slotClears; }
    std::vector<int> progress;
    int slotClears = 0;
};

// Player with a settable length and position; records calls.
class FakeAudioPlayer : public AudioPlayer {
public:
    bool open(const QString& path) override;
    bool isOpen() const override { return m_open; }
    qint64 lengthMs() override { return m_open ? length : 0; }
    qint64 positionMs() override { return m_open ? position : 0; }
    void play() override { calls << QStringLiteral("play"); }
    void playFrom(qint64 ms) override;
    void pause() override { calls << QStringLiteral("pause"); }
    void resume() override { calls << QStringLiteral("resume"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void close() override;
    QString unavailable() const override { return unavailableReason; }
    qint64 length = 0;
    qint64 position = 0;
    bool openSucceeds = true;
    QString unavailableReason;  // what unavailable() says
    QStringList calls;

private:
    bool m_open = false;
};

}  // namespace zarvo::test

/*
 * Fakes that record what they are asked and reply from what the test set beforehand. Dialog
 * answers are queues used up from the front, one per call, with a fixed fallback once empty.
 * Settings live in one map keyed by section and name, which a test can seed or inspect directly.
 */
#include "support/Fakes.h"

namespace zarvo::test {

MsgResult ScriptedPrompter::show(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
    shown.push_back({text, title, icon, buttons});
    if (answers.empty()) return defaultAnswer;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
}

int MemorySettings::readInt(const QString& section, const QString& name, int def) {
    const auto it = values.constFind(section + QLatin1Char('/') + name);
    // A stored text that is no number reads as 0, not def; def serves only an absent key.
    return it == values.constEnd() ? def : it->toInt();
}

QString MemorySettings::readText(const QString& section, const QString& name, const QString& def) {
    const auto it = values.constFind(section + QLatin1Char('/') + name);
    return it == values.constEnd() ? def : it->toString();
}

bool MemorySettings::writeInt(const QString& section, const QString& name, int value) {
    if (failWrites) return false;
    const QString k = section + QLatin1Char('/') + name;
    values[k] = value;
    // Rewriting a key replaces its value but adds another entry here, so writeOrder may hold
    // duplicates.
    writeOrder << k;
    return true;
}

bool MemorySettings::writeText(const QString& section, const QString& name, const QString& value) {
    if (failWrites) return false;
    const QString k = section + QLatin1Char('/') + name;
    values[k] = value;
    writeOrder << k;
    return true;
}

QString FakeFilePicker::openFile(const QString& filter, const QString&) {
    filters << filter;
    if (openAnswers.empty()) return {};
    QString a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

QString FakeFilePicker::saveFile(const QString& filter, const QString&, const QString& startFolder,
                                 const QString& suggestedName) {
    filters << filter;
    saveFolders << startFolder;
    saveNames << suggestedName;
    if (saveAnswers.empty()) return {};
    QString a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

bool FakeAudioPlayer::open(const QString& path) {
    calls << QStringLiteral("open:") + path;
    m_open = true;
    position = 0;
    // This overwrites the test's length, so a later successful open still reports 0 until length
    // is set again.
    if (!openSucceeds) length = 0;
    return openSucceeds;
}

void FakeAudioPlayer::playFrom(qint64 ms) {
    calls << QStringLiteral("playFrom:%1").arg(ms);
    position = ms;
}

void FakeAudioPlayer::close() {
    calls << QStringLiteral("close");
    // length and position keep their values, but lengthMs() and positionMs() report 0 while
    // closed.
    m_open = false;
}

}  // namespace zarvo::test

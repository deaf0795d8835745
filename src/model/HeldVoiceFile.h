#pragma once

#include <QString>

#include <memory>

namespace zarvo {

// A voice file kept aside for as long as an undo may need it: the file as it was before a
// change, or its absence, under a name beside it ("001.mp3.undo-Ab12Cd"). The name has no place
// among the leftovers of an interrupted build (LeftoverTempFiles), so another copy of the
// program starting up never takes it. swap() exchanges the file in place and the one kept, so
// one call undoes and the next redoes. The kept file goes with the object.
class HeldVoiceFile {
public:
    // Keeps a copy of path as it is now (nothing to copy when there is no file). nullptr, with
    // the cause in words in *cause, when the copy cannot be written.
    static std::unique_ptr<HeldVoiceFile> hold(const QString& path, QString* cause);

    ~HeldVoiceFile();
    HeldVoiceFile(const HeldVoiceFile&) = delete;
    HeldVoiceFile& operator=(const HeldVoiceFile&) = delete;

    QString path() const { return m_path; }
    QString heldPath() const { return m_held; }

    // Whether the file at path() is no longer the one kept (its bytes, or whether it exists).
    bool differs() const;

    // Exchanges the file at path() and the one kept; either may be absent. False, with the cause
    // in *cause, when a rename failed: both are then as they were.
    bool swap(QString* cause);

private:
    HeldVoiceFile(QString path, QString held) : m_path(std::move(path)), m_held(std::move(held)) {}

    QString m_path;
    QString m_held;
};

}  // namespace zarvo

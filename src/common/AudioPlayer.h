#pragma once

#include <QString>

namespace zarvo {

// One preview player instance at a time. Positions and lengths are in milliseconds.
// Calls while nothing is open have no effect; length and position then read 0.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Opens path; reports its own failure to the user and returns false (length then 0).
    virtual bool open(const QString& path) = 0;
    virtual bool isOpen() const = 0;
    virtual qint64 lengthMs() = 0;
    virtual qint64 positionMs() = 0;
    virtual void play() = 0;
    virtual void playFrom(qint64 ms) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    // Why no file can be played at all (the player's own sound back end could not be
    // loaded), as a sentence for the user; empty while files can be played or none was opened.
    virtual QString unavailable() const { return QString(); }
};

}  // namespace zarvo

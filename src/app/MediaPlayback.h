#pragma once

#include <QString>
#include <QtGlobal>

namespace zarvo {

// The sound of the preview, as the audio module (libzarvo_audio.so, Qt Multimedia) plays it.
// The window loads that module when the first voice file is opened, so that Qt Multimedia and
// the sound libraries below it are not loaded while the window starts. Only Qt types cross
// this interface, and the module is built against the same Qt as the program.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // Whether the machine has an audio output at all.
    virtual bool hasOutput() const = 0;
    virtual void setSource(const QString& absolutePath) = 0;
    // Whether the player reported an error since setSource.
    virtual bool failed() const = 0;
    virtual bool atEnd() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual void setPositionMs(qint64 ms) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
};

// The module's one exported function: a new player, owned by the caller.
using CreateMediaPlayback = MediaPlayback* (*)();
inline constexpr char kCreateMediaPlaybackSymbol[] = "zarvo_create_media_playback";
inline constexpr char kAudioModuleFile[] = "libzarvo_audio.so";

}  // namespace zarvo

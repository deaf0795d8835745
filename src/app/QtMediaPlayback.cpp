// The audio module (libzarvo_audio.so): the preview's player on QMediaPlayer and QAudioOutput.
// It is built as a module of its own and links Qt Multimedia alone; QtAudioPlayer loads it.

#include "app/MediaPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace zarvo {
namespace {

class QtMediaPlayback : public MediaPlayback {
public:
    QtMediaPlayback() {
        // The player does not own the output; both are members here and live equally long.
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError) m_failed = true;
                         });
    }
    ~QtMediaPlayback() override {
        // Disconnected before stopping, so no late error signal reaches the lambda, which writes
        // to m_failed of an object being destroyed.
        m_player.disconnect();
        m_player.stop();
    }

    bool hasOutput() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    void setSource(const QString& absolutePath) override {
        // Cleared before the new source is set, so an error raised while setting it is kept.
        m_failed = false;
        m_player.setSource(QUrl::fromLocalFile(absolutePath));
    }
    bool failed() const override { return m_failed; }
    bool atEnd() const override { return m_player.mediaStatus() == QMediaPlayer::EndOfMedia; }
    qint64 positionMs() const override { return m_player.position(); }
    void setPositionMs(qint64 ms) override { m_player.setPosition(ms); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }

private:
    // Declared before the player, so it is destroyed after the player that uses it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
    bool m_failed = false;
};

}  // namespace
}  // namespace zarvo

// C linkage keeps the name unmangled; it must stay equal to kCreateMediaPlaybackSymbol, by which
// the loader looks it up.
extern "C" Q_DECL_EXPORT zarvo::MediaPlayback* zarvo_create_media_playback() {
    return new zarvo::QtMediaPlayback;
}

#pragma once

#include "app/MediaPlayback.h"
#include "common/AudioPlayer.h"

#include <QObject>

#include <memory>

namespace zarvo {

class Prompter;

// The preview's audio player on QMediaPlayer and QAudioOutput, which live in the audio module
// (MediaPlayback): it is loaded when the first file is opened. A module that cannot be loaded
// is reported like a file that cannot be opened, and unavailable() names the cause for the
// preview's status row.
//
// The track length comes from libmpg123 when the file is opened: QMediaPlayer reports no
// duration for MP3 files without a Xing header, and the preview's end-of-track test needs one.
// Without a sound card playback fails quietly and the track counts as ended, so the preview
// returns to its idle buttons instead of waiting forever.
class QtAudioPlayer : public QObject, public AudioPlayer {
    Q_OBJECT
public:
    // The player of the audio module this program finds beside it (installedModule()).
    explicit QtAudioPlayer(Prompter& prompter, QObject* parent = nullptr);
    // The player of the audio module at modulePath (empty: none was found).
    QtAudioPlayer(Prompter& prompter, const QString& modulePath, QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    bool open(const QString& path) override;
    bool isOpen() const override { return m_player != nullptr; }
    qint64 lengthMs() override;
    qint64 positionMs() override;
    void play() override;
    void playFrom(qint64 ms) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void close() override;
    QString unavailable() const override;

    // Length of an MP3 file in milliseconds (model/Mp3Length); -1 when it is no MP3 file
    // libmpg123 can read.
    static qint64 mp3LengthMs(const QString& path);

    // The audio module installed beside this program or built beside it in its build tree;
    // empty when there is none.
    static QString installedModule();
    // The audio module at path loaded, and its function that makes a player; nullptr with the
    // reason when path is empty (no module found), cannot be loaded or lacks the function.
    static CreateMediaPlayback loadAudioModule(const QString& path, QString* error);

private:
    // A new player of the audio module, loading the module on the first call; nullptr with the
    // reason in m_moduleFailure when it cannot be loaded.
    std::unique_ptr<MediaPlayback> createPlayback();

    Prompter& m_prompter;
    const QString m_modulePath;
    bool m_moduleTried = false;
    CreateMediaPlayback m_create = nullptr;
    QString m_moduleFailure;
    std::unique_ptr<MediaPlayback> m_player;
    qint64 m_length = 0;
    bool m_failed = false;
};

}  // namespace zarvo

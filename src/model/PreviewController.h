#pragma once

#include "common/AudioPlayer.h"
#include "common/TrText.h"
#include "model/VoiceSlots.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace zarvo {

// Filter and default suffix of the open-file dialog behind a double click on a slot.
inline constexpr TrText kMp3Filter{"PreviewController",
                                   QT_TRANSLATE_NOOP("PreviewController", "语音文件(*.mp3)")};
inline const QString kMp3Suffix = QStringLiteral("mp3");

// The MP3 preview of the main window: the player's life, the five buttons, the position
// trackbar, the status text and timer 0. The window only mirrors this state (stateChanged) and
// forwards clicks; timer 0 is a QTimer owned here, connected to tick(). Tests call tick()
// themselves and never run the event loop, so the timer does not fire behind their back.
class PreviewController : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 10;
    static constexpr int kTickAfterSeekMs = 100;
    static constexpr int kCursorArrow = 134;

    struct Buttons {
        bool play = false, pause = false, stop = false, forward = false, backward = false;
        bool operator==(const Buttons&) const = default;
    };

    PreviewController(AudioPlayer& player, VoiceSlots& voiceSlots, QObject* parent = nullptr);

    // Stops and closes the player and disables the five buttons.
    void ClosePreview();
    // Makes the slot's file the current file (a click or key press on the slot).
    void LoadSlotIntoPreview(int index);
    // The file dialog of a double click returned path (empty = cancelled: nothing changes): the
    // slot takes it and the preview is ready to play it.
    void fileChosen(int index, const QString& path);
    // "删除mp3" on the slot: empties it when its caption names an MP3 file.
    void deleteMp3(int index);

    void play();
    void pause();
    void stop();
    void forward();
    void backward();
    // Trackbar released with the pointer at screen x over a control spanning left..right.
    void seek(int pointerX, int left, int right);
    // Timer 0: follow the position, or end the track.
    void tick();

    Buttons buttons() const { return m_buttons; }
    bool trackbarEnabled() const { return m_trackbarEnabled; }
    qint64 trackbarPosition() const { return m_trackbarPosition; }
    qint64 trackbarMaximum() const { return m_trackbarMaximum; }
    QString statusText() const { return m_status; }
    // Period of timer 0, 0 when it is stopped.
    int timerPeriodMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    QString currentFile() const { return m_currentFile; }
    // Path of the track being played (hidden text 1004).
    QString playingPath() const { return m_playingPath; }
    int cursorId() const { return m_cursorId; }
    bool isOpen() const { return m_open; }
    bool isPaused() const { return m_paused; }

Q_SIGNALS:
    void stateChanged();

private:
    void closePreviewSteps();
    void startTimer(int periodMs);
    void stopTimer();
    void setPlayingButtons();
    void setIdleButtons(bool playEnabled);
    void skipTo(qint64 position);

    AudioPlayer& m_player;
    VoiceSlots& m_slots;
    QTimer m_timer;

    QString m_currentFile;
    QString m_playingPath;
    bool m_open = false;
    bool m_paused = false;

    Buttons m_buttons;
    bool m_trackbarEnabled = false;
    qint64 m_trackbarPosition = 0;
    qint64 m_trackbarMaximum = 0;
    QString m_status = tr("待命");
    int m_cursorId = kCursorArrow;
};

}  // namespace zarvo

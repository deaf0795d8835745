#include "model/PreviewController.h"

#include <limits>

namespace zarvo {

namespace {

// Positions travel as 32-bit values through the trackbar; skips and seeks truncate the same
// way, toward zero.
qint32 toInt32(qint64 v) {
    if (v > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v);
}

}  // namespace

PreviewController::PreviewController(AudioPlayer& player, VoiceSlots& voiceSlots, QObject* parent)
    : QObject(parent), m_player(player), m_slots(voiceSlots) {
    connect(&m_timer, &QTimer::timeout, this, &PreviewController::tick);
}

void PreviewController::startTimer(int periodMs) {
    m_timer.start(periodMs);
}

void PreviewController::stopTimer() {
    m_timer.stop();
}

void PreviewController::setPlayingButtons() {
    m_buttons = {.play = false, .pause = true, .stop = true, .forward = true, .backward = true};
}

void PreviewController::setIdleButtons(bool playEnabled) {
    m_buttons = {};
    m_buttons.play = playEnabled;
}

void PreviewController::closePreviewSteps() {
    m_trackbarPosition = 0;
    if (m_open) {
        stopTimer();
        m_player.stop();
        m_open = false;
        m_status = tr("停止");
    }
    // Resume before closing: a paused instance would otherwise keep the device busy.
    if (m_player.isOpen()) {
        m_player.resume();
        m_player.close();
    }
    m_paused = false;
    setIdleButtons(false);
    m_cursorId = kCursorArrow;
}

void PreviewController::ClosePreview() {
    closePreviewSteps();
    Q_EMIT stateChanged();
}

void PreviewController::LoadSlotIntoPreview(int index) {
    const QString text = m_slots.caption(index);
    if (!text.isEmpty()) {
        m_currentFile = text;
        closePreviewSteps();
        stopTimer();
        m_trackbarPosition = 0;
        m_buttons.play = true;
        m_status = text;
    } else {
        m_player.stop();
        m_player.close();
        m_status = tr("无语音文件");
        stopTimer();
        m_trackbarPosition = 0;
        setIdleButtons(false);
    }
    Q_EMIT stateChanged();
}

void PreviewController::fileChosen(int index, const QString& path) {
    if (path.isEmpty()) return;
    m_slots.setCaption(index, path);
    // Ready for the chosen file, as after a click on its slot.
    LoadSlotIntoPreview(index);
}

void PreviewController::deleteMp3(int index) {
    const QString text = m_slots.caption(index);
    if (!text.contains(QStringLiteral(".mp3"), Qt::CaseSensitive)) return;
    if (text == m_currentFile) closePreviewSteps();
    m_slots.setCaption(index, QString());
    Q_EMIT stateChanged();
}

void PreviewController::play() {
    m_cursorId = kCursorArrow;
    m_trackbarEnabled = true;
    if (m_paused) {
        // The paused flag stays set while the resumed track plays on.
        startTimer(kTickMs);
        m_player.resume();
        setPlayingButtons();
        m_status = tr("继续播放\"%1\"...").arg(m_currentFile);
    } else {
        m_buttons.play = false;
        if (m_open) {
            m_player.stop();
            m_open = false;
        }
        // Slot captions are full paths as the file dialog or the store gave them, so there
        // is no browser folder to put in front of a relative name.
        const QString path = m_currentFile;
        if (m_player.isOpen()) m_player.close();
        // An unplayable file is reported by the player; its length reads 0 and the first
        // tick ends the track.
        m_player.open(path);
        m_open = true;
        m_paused = false;
        setPlayingButtons();
        m_playingPath = path;
        m_trackbarMaximum = m_player.lengthMs();
        startTimer(kTickMs);
        m_trackbarPosition = 0;
        m_player.play();
        // A player that cannot play anything says why in the status row, which keeps it after
        // the track has ended at the first tick.
        const QString unavailable = m_player.unavailable();
        m_status = unavailable.isEmpty() ? tr("播放") + path : unavailable;
    }
    Q_EMIT stateChanged();
}

void PreviewController::pause() {
    stopTimer();
    m_player.pause();
    m_buttons.play = true;
    m_buttons.pause = false;
    m_buttons.backward = false;
    m_buttons.forward = false;
    m_paused = true;
    m_status = tr("暂停");
    Q_EMIT stateChanged();
}

void PreviewController::stop() {
    stopTimer();
    m_trackbarPosition = 0;
    m_player.stop();
    m_paused = false;
    setIdleButtons(true);
    m_status = tr("停止");
    Q_EMIT stateChanged();
}

void PreviewController::skipTo(qint64 position) {
    m_player.playFrom(position);
    startTimer(kTickMs);
    Q_EMIT stateChanged();
}

void PreviewController::forward() {
    stopTimer();
    m_player.pause();
    const qint32 p = toInt32(m_player.positionMs());
    const qint32 n = toInt32(m_player.lengthMs());
    // Widened so that a position beyond the length cannot overflow; C++ division truncates
    // toward zero like the 32-bit division it stands for.
    skipTo(qint64(p) + (qint64(n) - qint64(p)) / 10);
}

void PreviewController::backward() {
    stopTimer();
    m_player.pause();
    const qint32 p = toInt32(m_player.positionMs());
    skipTo(qint64(p) - qint64(p) / 10);
}

void PreviewController::seek(int pointerX, int left, int right) {
    stopTimer();
    m_player.pause();
    const qint64 n = toInt32(m_player.lengthMs());
    // The whole control width counts and the result is not clamped: a release left of the
    // control gives a negative position. Multiplied in 64 bits so long tracks on wide
    // screens do not overflow; a zero-width control gives position 0.
    const qint64 width = qint64(right) - qint64(left);
    const qint64 p = width == 0 ? 0 : toInt32(n * (qint64(pointerX) - qint64(left)) / width);
    m_trackbarPosition = p;
    m_player.playFrom(p);
    startTimer(kTickAfterSeekMs);
    Q_EMIT stateChanged();
}

void PreviewController::tick() {
    const qint64 length = m_player.lengthMs();
    const qint64 position = m_player.positionMs();
    if (length == position) {
        // Ended: the instance stays open, so the next Play starts the file from the beginning.
        stopTimer();
        m_trackbarPosition = 0;
        m_trackbarEnabled = false;
        setIdleButtons(true);
        m_player.stop();
        m_paused = false;
    } else {
        m_trackbarPosition = position;
    }
    Q_EMIT stateChanged();
}

}  // namespace zarvo

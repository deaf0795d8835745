#include "app/QtAudioPlayer.h"

#include "common/Prompter.h"
#include "model/Mp3Length.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace zarvo {

qint64 QtAudioPlayer::mp3LengthMs(const QString& path) {
    return zarvo::mp3LengthMs(path);
}

QtAudioPlayer::QtAudioPlayer(Prompter& prompter, QObject* parent)
    : QObject(parent), m_prompter(prompter) {}

QtAudioPlayer::~QtAudioPlayer() {
    close();
}

bool QtAudioPlayer::open(const QString& path) {
    close();
    const qint64 length = QFileInfo(path).isFile() ? mp3LengthMs(path) : -1;
    if (length < 0) {
        m_prompter.show(tr("无法打开语音文件:\n") + path, kAppTitle, MsgIcon::Error);
        return false;
    }
    m_length = length;
    m_failed = false;
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError) m_failed = true;
            });
    if (QMediaDevices::audioOutputs().isEmpty()) m_failed = true;
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

qint64 QtAudioPlayer::lengthMs() {
    return m_player ? m_length : 0;
}

qint64 QtAudioPlayer::positionMs() {
    if (!m_player) return 0;
    // A player that cannot sound ends its track at once; the preview then shows it ended.
    if (m_failed || m_player->mediaStatus() == QMediaPlayer::EndOfMedia) return m_length;
    return qMin(m_player->position(), m_length);
}

void QtAudioPlayer::play() {
    if (m_player && !m_failed) m_player->play();
}

void QtAudioPlayer::playFrom(qint64 ms) {
    if (!m_player || m_failed) return;
    m_player->setPosition(ms);
    m_player->play();
}

void QtAudioPlayer::pause() {
    if (m_player && !m_failed) m_player->pause();
}

void QtAudioPlayer::resume() {
    play();
}

void QtAudioPlayer::stop() {
    if (m_player && !m_failed) m_player->stop();
}

void QtAudioPlayer::close() {
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
    }
    m_player.reset();
    m_output.reset();
    m_length = 0;
    m_failed = false;
}

}  // namespace zarvo

#include "app/QtAudioPlayer.h"

#include "common/Prompter.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <mpg123.h>

namespace zarvo {

namespace {
// mpg123_init() must run once before any handle; it does nothing on later calls.
bool initMpg123() {
    static const bool ok = mpg123_init() == MPG123_OK;
    return ok;
}
}  // namespace

qint64 QtAudioPlayer::mp3LengthMs(const QString& path) {
    if (!initMpg123()) return -1;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) return -1;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    qint64 result = -1;
    const QByteArray name = QFile::encodeName(path);
    if (mpg123_open(mh, name.constData()) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg123_scan(mh) == MPG123_OK) {
            const off_t samples = mpg123_length(mh);
            if (samples >= 0) result = static_cast<qint64>(samples) * 1000 / rate;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return result;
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
        m_prompter.show(QStringLiteral("无法打开语音文件:\n") + path, kAppTitle, MsgIcon::Error);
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

/*
 * Plays one voice file at a time through a player made by the separately loaded audio module.
 * open() checks the file, loads the module if that was not tried before, and creates the player;
 * close() drops it. The transport calls do nothing without a working player, while the position
 * then reads as the end of the track, or 0 when nothing is open.
 */
#include "app/QtAudioPlayer.h"

#include "app/MediaPlayback.h"
#include "common/DataFiles.h"
#include "common/Prompter.h"
#include "model/Mp3Length.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace zarvo {

CreateMediaPlayback QtAudioPlayer::loadAudioModule(const QString& path, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = tr("找不到声音模块 %1").arg(QString::fromLatin1(kAudioModuleFile));
        return nullptr;
    }
    // Never unloaded: the players it made may outlive any owner.
    QLibrary module(path);
    // Resolving the symbol loads the library first, so this one null result covers both a failed
    // load and a missing function.
    const auto create =
        reinterpret_cast<CreateMediaPlayback>(module.resolve(kCreateMediaPlaybackSymbol));
    if (create == nullptr && error) *error = module.errorString();
    return create;
}

QString QtAudioPlayer::installedModule() {
    return findModule(DataLayout::forExecutable(QCoreApplication::applicationDirPath()),
                      QString::fromLatin1(kAudioModuleFile));
}

std::unique_ptr<MediaPlayback> QtAudioPlayer::createPlayback() {
    // Loaded once and kept for the rest of the run.
    if (!m_moduleTried) {
        // Set before the attempt, so a failed load is not repeated at the next file; its reason
        // stays in m_moduleFailure.
        m_moduleTried = true;
        m_create = loadAudioModule(m_modulePath, &m_moduleFailure);
    }
    if (m_create == nullptr) return nullptr;
    return std::unique_ptr<MediaPlayback>(m_create());
}

qint64 QtAudioPlayer::mp3LengthMs(const QString& path) {
    // The qualification picks the free function; without it the method would call itself.
    return zarvo::mp3LengthMs(path);
}

QtAudioPlayer::QtAudioPlayer(Prompter& prompter, QObject* parent)
    : QtAudioPlayer(prompter, installedModule(), parent) {}

QtAudioPlayer::QtAudioPlayer(Prompter& prompter, const QString& modulePath, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_modulePath(modulePath) {}

QtAudioPlayer::~QtAudioPlayer() {
    close();
}

bool QtAudioPlayer::open(const QString& path) {
    // The former track goes first, so a failed open leaves nothing open. It also resets the length
    // and the failure flag.
    close();
    const qint64 length = QFileInfo(path).isFile() ? mp3LengthMs(path) : -1;
    if (length < 0) {
        m_prompter.show(tr("无法打开语音文件:\n") + path, kAppTitle, MsgIcon::Error);
        return false;
    }
    m_player = createPlayback();
    if (!m_player) {
        m_prompter.show(tr("无法加载声音模块:\n") + m_moduleFailure, kAppTitle, MsgIcon::Error);
        return false;
    }
    m_length = length;
    m_player->setSource(QFileInfo(path).absoluteFilePath());
    // A missing output is noted once per open and does not make open() fail; the track then simply
    // counts as ended.
    m_failed = !m_player->hasOutput();
    return true;
}

qint64 QtAudioPlayer::lengthMs() {
    return m_player ? m_length : 0;
}

qint64 QtAudioPlayer::positionMs() {
    if (!m_player) return 0;
    // A player that cannot sound ends its track at once; the preview then shows it ended.
    if (m_failed || m_player->failed() || m_player->atEnd()) return m_length;
    // The player's clock may run past the measured length: 5020 ms in a track of 5000 ms is given
    // as 5000.
    return qMin(m_player->positionMs(), m_length);
}

void QtAudioPlayer::play() {
    if (m_player && !m_failed && !m_player->failed()) m_player->play();
}

void QtAudioPlayer::playFrom(qint64 ms) {
    if (!m_player || m_failed || m_player->failed()) return;
    m_player->setPositionMs(ms);
    m_player->play();
}

void QtAudioPlayer::pause() {
    if (m_player && !m_failed && !m_player->failed()) m_player->pause();
}

void QtAudioPlayer::resume() {
    play();
}

void QtAudioPlayer::stop() {
    if (m_player && !m_failed && !m_player->failed()) m_player->stop();
}

QString QtAudioPlayer::unavailable() const {
    // Empty also before the first attempt, since nothing is known to be wrong until then.
    if (!m_moduleTried || m_create != nullptr) return QString();
    return tr("无法加载声音模块，不能试听: %1").arg(m_moduleFailure);
}

void QtAudioPlayer::close() {
    m_player.reset();
    m_length = 0;
    m_failed = false;
}

}  // namespace zarvo

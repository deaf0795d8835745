#include "support/ScratchMount.h"

#include <QFile>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace zarvo::test {

namespace {

QString mountError(const char* what) {
    return QStringLiteral("cannot %1 (%2): this test needs root")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

ScratchMount::ScratchMount(qint64 tmpfsBytes) {
    const QByteArray at = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(tmpfsBytes);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, options.constData()) == 0) {
        m_mounted = true;
    } else {
        m_skipReason = mountError("mount a tmpfs");
    }
}

ScratchMount::ScratchMount(const QString& readOnlySource) {
    const QByteArray at = QFile::encodeName(m_dir.path());
    const QByteArray from = QFile::encodeName(readOnlySource);
    if (::mount(from.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_skipReason = mountError("bind-mount");
        return;
    }
    if (::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        m_skipReason = mountError("remount read-only");
        ::umount(at.constData());
        return;
    }
    m_mounted = true;
}

ScratchMount::~ScratchMount() {
    if (!m_mounted) return;
    const QByteArray at = QFile::encodeName(m_dir.path());
    // A file still open in the mount keeps it busy; a lazy unmount lets it go once closed.
    if (::umount(at.constData()) != 0 && ::umount2(at.constData(), MNT_DETACH) != 0) {
        // Still mounted: removing the folder would reach into what is mounted there.
        m_dir.setAutoRemove(false);
    }
}

QString ScratchMount::fill(const QString& name) {
    m_filler = filePath(name);
    QFile f(m_filler);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return m_filler;
    const QByteArray block(4096, '\0');
    while (f.write(block) == block.size()) {
    }
    // The last blocks may fit only in part.
    while (f.write(block.constData(), 1) == 1) {
    }
    return m_filler;
}

void ScratchMount::unfill() {
    if (!m_filler.isEmpty()) QFile::remove(m_filler);
    m_filler.clear();
}

}  // namespace zarvo::test

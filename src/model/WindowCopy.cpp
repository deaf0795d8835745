#include "model/WindowCopy.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zarvo {

WindowCopy::WindowCopy(const QString& folder) {
    if (!QDir().mkpath(folder)) return;
    for (int n = 0; n < kNumbers; ++n) {
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(QStringLiteral("window-%1.lock").arg(n)));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            m_number = n;
            return;
        }
        ::close(fd);
    }
    // Every number taken: one more step than the last.
    m_number = kNumbers;
}

WindowCopy::~WindowCopy() {
    if (m_fd >= 0) ::close(m_fd);
}

QString WindowCopy::defaultFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("zarvo-windows"));
}

}  // namespace zarvo

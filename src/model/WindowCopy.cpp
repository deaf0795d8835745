#include "model/WindowCopy.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace zarvo {

WindowCopy::WindowCopy(const QString& folder) {
    if (!QDir().mkpath(folder)) return;
    for (int n = 0; n < kNumbers; ++n) {
        auto lock = std::make_unique<QLockFile>(
            QDir(folder).filePath(QStringLiteral("window-%1.lock").arg(n)));
        // Never stale by age: a window may stay open for days.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_number = n;
            return;
        }
    }
    // Every number taken: one more step than the last.
    m_number = kNumbers;
}

WindowCopy::~WindowCopy() = default;

QString WindowCopy::defaultFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("zarvo-windows"));
}

}  // namespace zarvo

#pragma once

#include <QString>

namespace zarvo {

// The number of this copy of the window among the copies of one user that are open: 0 for
// the first, 1 for the next, ... Each number is a file in folder with an flock(2) lock on it,
// held for the object's life; the system lets go of the lock when its process ends in any way,
// so the number of a copy that crashed is free again, and nothing is written or synced to take
// a number. The number only moves a window, so a folder that cannot be used gives 0: one
// that cannot be made, a symbolic link, or a folder of another user. A lock file that is a
// symbolic link or another user's is passed over.
class WindowCopy {
public:
    static constexpr int kNumbers = 8;

    explicit WindowCopy(const QString& folder);
    ~WindowCopy();
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    int number() const { return m_number; }

    // The folder the window uses: folderIn the user's runtime folder and the temporary one.
    static QString defaultFolder();
    // "zarvo-windows" in the runtime folder; without one, "zarvo-windows-UID" in the
    // temporary folder, a name of this user's own.
    static QString folderIn(const QString& runtimeFolder, const QString& tempFolder);

private:
    int m_fd = -1;  // the locked file, open for the object's life
    int m_number = 0;
};

}  // namespace zarvo

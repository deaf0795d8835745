#pragma once

#include <QString>

namespace zarvo {

// The number of this copy of the window among the copies of one user that are open: 0 for
// the first, 1 for the next, ... Each number is a file in folder with an flock(2) lock on it,
// held for the object's life; the system lets go of the lock when its process ends in any way,
// so the number of a copy that crashed is free again, and nothing is written or synced to take
// a number. The number only moves a window, so a folder that cannot be used gives 0.
class WindowCopy {
public:
    static constexpr int kNumbers = 8;

    explicit WindowCopy(const QString& folder);
    ~WindowCopy();
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    int number() const { return m_number; }

    // The folder the window uses: the user's runtime folder, else the temporary one.
    static QString defaultFolder();

private:
    int m_fd = -1;  // the locked file, open for the object's life
    int m_number = 0;
};

}  // namespace zarvo

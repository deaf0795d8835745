#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace zarvo {

// The number of this copy of the window among the copies of one user that are open: 0 for
// the first, 1 for the next, ... Each number is a lock file in folder, held for the object's
// life; QLockFile records the process id, so the number of a copy that crashed is free again.
// The number only moves a window, so a folder that cannot be used gives 0.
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
    std::unique_ptr<QLockFile> m_lock;
    int m_number = 0;
};

}  // namespace zarvo

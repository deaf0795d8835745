#pragma once

#include <QString>

namespace zarvo {

// The test-data log: one line per report read or written, per device examined, per link error.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void append(const QString& line) = 0;
    // Brings the newest line into view (the window's list box); a no-op elsewhere.
    virtual void selectLast() {}
};

}  // namespace zarvo

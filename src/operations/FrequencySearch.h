#pragma once

#include "protocol/SearchReply.h"

#include <QtGlobal>

#include <optional>

namespace zarvo {

class Workspace;

// What the search loop needs of its progress display: the window's CProgressDlg, or text. The
// loop may run on a job's thread: a display of widgets takes its calls to its own thread.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // Shows the display with its range 0..kSearchLimitMs and its cancel flag cleared.
    virtual void show() = 0;
    virtual void setElapsed(qint64 ms) = 0;
    // True once the user pressed "取消搜索".
    virtual bool cancelled() = 0;
    virtual void close() = 0;
};

inline constexpr int kSearchLimitMs = 60000;
inline constexpr int kSearchPollMs = 100;
inline constexpr int kSearchTimerDelayMs = 100;  // timer 20, one shot

// Commands 32825 (0x5A) and 32837 (0x5B): sends the start request. True when timer 20 should
// be armed; false after "设备未连接，请连接设备！" ("失败1") or when the host is not connected.
bool StartSearch(Workspace& ws, quint8 code);

// Timer 20: waits up to 60 000 ms for the host's answer, polling every 100 ms, and stores the
// decoded channel in the profile (PINLV, CDC1, CDC2, CTC1, CTC2, all "无" while it runs). The
// result when a valid reply was decoded and stored (the window then opens CSearchDlg); nothing
// after a cancel, after "接收数据有误！", or when the profile could not be written (reported
// with the profile's failure message).
std::optional<SearchResult> RunSearch(Workspace& ws, SearchProgress& progress);

}  // namespace zarvo

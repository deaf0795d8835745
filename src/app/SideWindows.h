#pragma once

#include "model/WindowPlacement.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace zarvo {

class CErrorDlg;
class CProgressDlg;
class CSearchDlg;
class FindDlg;
class GridView;
class HelpWindow;
class MissingVoiceList;
class ResultListDlg;
class Settings;
class Workspace;

// The windows the main window opens beside itself and keeps: the missing voices, 查找, the
// frequency search's progress and result, the result list of a check or comparison, and help.
// Each is a child of the main window and goes with it.
class SideWindows {
public:
    // keepClear: the part of the main window (its own coordinates) a window placed beside it
    // never covers.
    SideWindows(QWidget& mainWindow, std::function<QRect()> keepClear);
    ~SideWindows();
    SideWindows(const SideWindows&) = delete;
    SideWindows& operator=(const SideWindows&) = delete;

    // Next to the main window where the screen has room, away from the reserved side; else where
    // it hides the least, never the part kept clear.
    void placeBeside(QWidget* window) const;
    // The side of the main window that another window (the simulated host's panel) opens on.
    void reserveSide(placement::Side side) { m_reservedSide = side; }

    // Follows the list's window state: a new window for every Open, hidden, or gone.
    void showMissingVoices(MissingVoiceList& missing);
    CErrorDlg* missingVoices() const;
    // 查找: the one window, made at its first use, given the keyboard.
    FindDlg& showFind(Workspace& ws, GridView& grid);
    // The progress of the frequency search, made at its first use.
    CProgressDlg& searchProgress();
    // 查看搜索结果: a new window over the stored result.
    void showSearchResult(Settings& settings);
    CSearchDlg* searchResult() const;
    // The list of the last 检查对应关系表 or 与主机比较, replacing the one before.
    // rows: the grid row of each line (ResultListDlg).
    void showResultList(const QString& title, const QString& summary, const QStringList& lines,
                        const std::vector<int>& rows = {});
    // What a line of the result list or of the missing voices leads to: that grid row chosen.
    void setRowChooser(std::function<void(int row)> choose) { m_chooseRow = std::move(choose); }
    ResultListDlg* resultList() const;
    // The help window, made at its first use.
    HelpWindow& help();

private:
    QWidget& m_main;
    std::function<QRect()> m_keepClear;
    std::optional<placement::Side> m_reservedSide;
    std::function<void(int)> m_chooseRow;
    QPointer<CErrorDlg> m_missing;
    QPointer<FindDlg> m_find;
    QPointer<CProgressDlg> m_progress;
    QPointer<CSearchDlg> m_searchResult;
    QPointer<ResultListDlg> m_resultList;
    QPointer<HelpWindow> m_help;
};

}  // namespace zarvo

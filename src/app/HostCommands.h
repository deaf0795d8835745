#pragma once

#include "app/CommandTable.h"

#include <QObject>
#include <QTimer>

class QMenuBar;

namespace zarvo {

// The 主机操作 menu: the host's parameters, its table up and down, the checks, maintenance,
// the frequency search and continuous learning (the command line's host commands).
class HostCommands : public QObject {
    Q_OBJECT
public:
    HostCommands(const CommandContext& context, QMenuBar& bar);

    bool searchTimerActive() const { return m_searchTimer.isActive(); }
    // Timer 20: runs the frequency search once.
    void searchTick();

private:
    void onUploadBackup();
    void onCheckTable();
    void onCompareWithHost();
    void onUpgrade();
    // 搜索频率 with this start code: the search itself runs from timer 20.
    void startSearch(quint8 code);
    void onContinuousLearn();

    CommandContext m_c;
    QTimer m_searchTimer;  // timer 20
};

}  // namespace zarvo

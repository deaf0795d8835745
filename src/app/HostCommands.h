#pragma once

#include "app/CommandTable.h"
#include "link/HostChoice.h"

#include <QObject>
#include <QTimer>

class QMenuBar;
class QWidget;

namespace zarvo {

class HostSelection;

// The 主机操作 menu: the host's parameters, its table up and down, the checks, maintenance,
// the frequency search and continuous learning (the command line's host commands).
class HostCommands : public QObject {
    Q_OBJECT
public:
    HostCommands(const CommandContext& context, QMenuBar& bar, HostSelection& hosts);

    // Which host the commands go to, asked in a list of the attached hosts: the index picked,
    // or -1 when none was.
    static int askHost(QWidget* parent, const std::vector<NamedHost>& hosts, int current);

    bool searchTimerActive() const { return m_searchTimer.isActive(); }
    // Timer 20: runs the frequency search once.
    void searchTick();

Q_SIGNALS:
    // 选择主机… chose a host.
    void hostChosen();

private:
    void onUploadBackup();
    void onCheckTable();
    void onCompareWithHost();
    void onUpgrade();
    // 搜索频率 with this start code: the search itself runs from timer 20.
    void startSearch(quint8 code);
    void onContinuousLearn();
    void onChooseHost();

    CommandContext m_c;
    HostSelection& m_hosts;
    QTimer m_searchTimer;  // timer 20
};

}  // namespace zarvo

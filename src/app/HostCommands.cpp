#include "app/HostCommands.h"

#include "app/CBaseSetDlg.h"
#include "app/CCreateDlg.h"
#include "app/CProgressDlg.h"
#include "app/CUpdateDlg.h"
#include "app/ContinuousLearnDlg.h"
#include "app/SideWindows.h"
#include "operations/BackupUpload.h"
#include "operations/FrequencySearch.h"
#include "operations/HostComparison.h"
#include "operations/HostMaintenance.h"
#include "operations/HostSelection.h"
#include "operations/TableDownload.h"
#include "operations/TableVerification.h"
#include "operations/Workspace.h"

#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <optional>

namespace zarvo {

namespace {
// The search loop's view of the progress window.
class ProgressWindow : public SearchProgress {
public:
    ProgressWindow(CProgressDlg& dlg, QWidget& mainWindow) : m_dlg(dlg), m_main(mainWindow) {}
    void show() override { m_dlg.start(kSearchLimitMs); }
    void setElapsed(qint64 ms) override { m_dlg.setPosition(static_cast<int>(ms)); }
    bool cancelled() override { return m_dlg.cancelFlag() != 0; }
    void close() override {
        m_dlg.hide();
        m_main.setEnabled(true);
        m_main.activateWindow();
        m_main.setFocus();
    }

private:
    CProgressDlg& m_dlg;
    QWidget& m_main;
};
}  // namespace

HostCommands::HostCommands(const CommandContext& context, QMenuBar& bar, HostSelection& hosts)
    : QObject(&context.window), m_c(context), m_hosts(hosts) {
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &HostCommands::searchTick);

    CommandTable& c = m_c.commands;
    Workspace& ws = m_c.ws;
    QWidget& window = m_c.window;
    QMenu* host = bar.addMenu(tr("主机操作(&A)"));
    c.add(host, tr("系统参数设置"), CmdSystemParameters, [&ws, &window] {
        CBaseSetDlg dlg(ws.settings, ws.prompter, ws.clock, &window);
        dlg.exec();
    });
    c.add(host, tr("上传备份数据"), CmdUploadBackup, [this] { onUploadBackup(); });
    c.add(host, tr("下载备份数据"), CmdDownloadTable, [&ws] { DownloadTable(ws); });
    c.add(host, tr("检查对应关系表"), CmdCheckTable, [this] { onCheckTable(); });
    c.add(host, tr("与主机比较"), CmdCompareWithHost, [this] { onCompareWithHost(); });
    c.add(host, tr("初始化主机"), CmdInitHost, [&ws] { InitHost(ws); });
    c.add(host, tr("读取程序版本号"), CmdReadVersion, [&ws] { ReadVersion(ws); });
    c.add(host, tr("升级程序"), CmdUpgrade, [this] { onUpgrade(); });
    host->addSeparator();
    // Start codes 0x5A and 0x5B; the result window shows the last search's channel again.
    c.add(host, tr("搜索频率"), CmdSearchA, [this] { startSearch(cmd::kSearchA); });
    c.add(host, tr("搜索频率(5B)"), CmdSearchB, [this] { startSearch(cmd::kSearchB); });
    c.add(host, tr("查看搜索结果"), CmdSearchResult,
          [this] { m_c.side.showSearchResult(m_c.ws.settings); });
    host->addSeparator();
    c.add(host, tr("连续登记呼叫器…"), CmdContinuousLearn, [this] { onContinuousLearn(); });
    // Which of several attached hosts the commands above go to.
    host->addSeparator();
    c.add(host, tr("选择主机…"), CmdChooseHost, [this] { onChooseHost(); });

    // A command without a menu item.
    c.add(nullptr, QStringLiteral("FindHost"), CmdFindHost, [&ws] { ws.link.FindHost(); });
}

int HostCommands::askHost(QWidget* parent, const std::vector<NamedHost>& hosts, int current) {
    QStringList labels;
    for (const NamedHost& h : hosts) labels << hostChoiceLabel(h);
    bool chosen = false;
    const QString label =
        QInputDialog::getItem(parent, tr("选择主机"), tr("主机操作发往哪一台主机："), labels,
                              std::max(current, 0), false, &chosen);
    return chosen ? static_cast<int>(labels.indexOf(label)) : -1;
}

void HostCommands::onChooseHost() {
    const std::vector<HidDeviceInfo> hosts = m_c.ws.link.attachedHosts();
    if (hosts.empty()) {
        m_c.ws.prompter.show(tr("没有找到主机。"), kAppTitle, MsgIcon::Information);
        return;
    }
    QWidget* window = &m_c.window;
    if (m_hosts.chooseAmong(hosts, [window](const std::vector<NamedHost>& named, int current) {
            return askHost(window, named, current);
        }))
        Q_EMIT hostChosen();
}

void HostCommands::onUploadBackup() {
    if (const std::optional<QString> name =
            CCreateDlg::askName(m_c.ws, NameChoice::Mode::New, &m_c.window))
        UploadBackup(m_c.ws, *name);
}

void HostCommands::onCheckTable() {
    const QString name = m_c.ws.currentName();
    if (name.isEmpty()) {
        m_c.ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    const TableCheckResult result = CheckStoredTable(m_c.ws, name);
    QStringList lines;
    for (const TableCheckProblem& p : result.problems) lines << p.message();
    m_c.side.showResultList(tableCheckTitle(), result.summary(), lines);
}

void HostCommands::onCompareWithHost() {
    const QString name = m_c.ws.currentName();
    if (name.isEmpty()) {
        m_c.ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    if (const std::optional<TableDiff> diff = CompareWithHost(m_c.ws, name))
        m_c.side.showResultList(hostComparisonTitle(), diff->summary(), diff->lines());
}

void HostCommands::onUpgrade() {
    CUpdateDlg dlg(m_c.ws.files, &m_c.window);
    if (dlg.exec() == QDialog::Accepted) Upgrade(m_c.ws, dlg.path());
}

void HostCommands::startSearch(quint8 code) {
    if (StartSearch(m_c.ws, code)) m_searchTimer.start(kSearchTimerDelayMs);
}

void HostCommands::searchTick() {
    m_searchTimer.stop();
    ProgressWindow progress(m_c.side.searchProgress(), m_c.window);
    if (RunSearch(m_c.ws, progress)) m_c.side.showSearchResult(m_c.ws.settings);
}

void HostCommands::onContinuousLearn() {
    auto* learn = new ContinuousLearnDlg(m_c.ws, &m_c.window);
    learn->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to this window only: the callers are pressed on the simulated host's panel, a
    // window of its own, while the run waits.
    learn->setWindowModality(Qt::WindowModal);
    learn->show();
}

}  // namespace zarvo

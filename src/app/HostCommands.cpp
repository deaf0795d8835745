/*
 * Fills the 主机操作 menu and starts the work behind it. Work such as uploading, comparing or
 * upgrading is handed to runHostJob; where a result is needed, a second function picks it up from
 * a shared pointer that the job has filled. A frequency search takes two jobs: startSearch sends
 * the start code and, on success, starts m_searchTimer, whose tick runs the search loop with
 * ProgressWindow as its display. Checking the table uses the stored file and is called directly.
 */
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
#include "protocol/TableRecord.h"

#include "common/CrossThreadPorts.h"

#include <QHash>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

namespace {
// The search loop's view of the progress window. The loop runs as a host job: each call goes
// to the window's thread.
class ProgressWindow : public SearchProgress {
public:
    ProgressWindow(CProgressDlg& dlg, QWidget& mainWindow) : m_dlg(dlg), m_main(mainWindow) {}
    void show() override {
        runOnThreadOf(&m_main, [this] { m_dlg.start(kSearchLimitMs); });
    }
    void setElapsed(qint64 ms) override {
        // The lambda may run after this object is gone, so it takes nothing from it: ms is copied,
        // and the QPointer turns null when the dialog is deleted. The dialog was started with a
        // limit in milliseconds, so 2500 ms is simply position 2500.
        QPointer<CProgressDlg> dlg = &m_dlg;
        queueOnThreadOf(&m_main, [dlg, ms] {
            if (dlg) dlg->setPosition(static_cast<int>(ms));
        });
    }
    bool cancelled() override {
        bool out = false;
        // The lambda writes to a local variable, so the call has to be finished before out is
        // returned; a queued call would not do here.
        runOnThreadOf(&m_main, [&] { out = m_dlg.cancelFlag() != 0; });
        return out;
    }
    void close() override {
        runOnThreadOf(&m_main, [this] {
            m_dlg.hide();
            // Enabled before it is activated and given the focus, since a disabled widget does not
            // take the focus.
            m_main.setEnabled(true);
            m_main.activateWindow();
            m_main.setFocus();
        });
    }

private:
    // Neither widget is owned; both have to outlive the job that holds this object.
    CProgressDlg& m_dlg;
    QWidget& m_main;
};
}  // namespace

HostCommands::HostCommands(const CommandContext& context, QMenuBar& bar, HostSelection& hosts)
    : QObject(&context.window), m_c(context), m_hosts(hosts) {
    // One tick for each start: searchTick runs the whole search loop as a single job.
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &HostCommands::searchTick);

    CommandTable& c = m_c.commands;
    // The lambdas below capture these references by reference, which binds them to the workspace
    // and the window themselves, not to the local names. They therefore stay valid after the
    // constructor returns, for as long as those two objects live.
    Workspace& ws = m_c.ws;
    QWidget& window = m_c.window;
    QMenu* host = bar.addMenu(tr("主机操作(&A)"));
    c.add(host, tr("系统参数设置"), CmdSystemParameters, [&ws, &window] {
        CBaseSetDlg dlg(ws.settings, ws.prompter, ws.clock, &window);
        dlg.exec();
    });
    c.add(host, tr("上传备份数据"), CmdUploadBackup, [this] { onUploadBackup(); });
    c.add(host, tr("下载备份数据"), CmdDownloadTable,
          [&ws] { ws.runHostJob([&ws] { DownloadTable(ws); }); });
    c.add(host, tr("检查对应关系表"), CmdCheckTable, [this] { onCheckTable(); });
    c.add(host, tr("与主机比较"), CmdCompareWithHost, [this] { onCompareWithHost(); });
    c.add(host, tr("初始化主机"), CmdInitHost, [&ws] { ws.runHostJob([&ws] { InitHost(ws); }); });
    c.add(host, tr("读取程序版本号"), CmdReadVersion,
          [&ws] { ws.runHostJob([&ws] { ReadVersion(ws); }); });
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
    c.add(nullptr, QStringLiteral("FindHost"), CmdFindHost,
          [&ws] { ws.runHostJob([&ws] { ws.link.FindHost(); }); });
}

// Gives the index of the chosen host in hosts, or -1 when the dialog is cancelled. The dialog
// returns the label's text, so the index is looked up from it, which counts on the labels being
// distinct. A negative current starts the list at its first entry.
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
    // The choice itself is made by m_hosts, which is handed the question as a function; hostChosen
    // is emitted only when it reports true.
    if (m_hosts.chooseAmong(hosts, [window](const std::vector<NamedHost>& named, int current) {
            return askHost(window, named, current);
        }))
        Q_EMIT hostChosen();
}

void HostCommands::onUploadBackup() {
    if (const std::optional<QString> name =
            CCreateDlg::askName(m_c.ws, NameChoice::Mode::New, &m_c.window)) {
        Workspace& ws = m_c.ws;
        // The name is copied into the job, because the optional it came from ends with this block.
        ws.runHostJob([&ws, name = *name] { UploadBackup(ws, name); });
    }
}

void HostCommands::onCheckTable() {
    const QString name = m_c.ws.currentName();
    if (name.isEmpty()) {
        m_c.ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    const TableCheckResult result = CheckStoredTable(m_c.ws, name);
    // lines and rows grow together: entry i of rows is the grid row that line i leads to. A
    // problem at row 5 of the file gives 4.
    QStringList lines;
    std::vector<int> rows;
    for (const TableCheckProblem& p : result.problems) {
        lines << p.message();
        rows.push_back(p.row - 1);  // the grid's 编号 counts from 1
    }
    m_c.side.showResultList(tableCheckTitle(), result.summary(), lines, rows);
}

void HostCommands::onCompareWithHost() {
    const QString name = m_c.ws.currentName();
    if (name.isEmpty()) {
        m_c.ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    Workspace& ws = m_c.ws;
    // Both functions share the pointer, which keeps the result alive after this method has
    // returned. The optional inside stays empty until the job stores a comparison.
    auto diff = std::make_shared<std::optional<TableDiff>>();
    ws.runHostJob([&ws, diff, name] { *diff = CompareWithHost(ws, name); },
                  [this, diff] {
                      // Without a comparison there is nothing to list, and no result window opens.
                      if (!*diff) return;
                      // A line about a record of the file leads to its row; one about a record
                      // only the host holds, or about a parameter, to none.
                      QHash<QString, int> rowOfCode;
                      for (int r = 0; r < m_c.ws.table.rows(); ++r) {
                          RelationRow row;
                          row.code = m_c.ws.table.cell(r, ColCode);
                          row.key = m_c.ws.table.cell(r, ColKey);
                          // insert replaces an earlier value, so of two rows with the same feature
                          // code the later one is found.
                          rowOfCode.insert(TableRecord::featureCode(row), r);
                      }
                      std::vector<int> rows;
                      // One entry for each line, in the same order: a code found at row 4, an
                      // empty code and a code the table lacks give 4, -1, -1.
                      for (const QString& code : (*diff)->lineCodes())
                          rows.push_back(code.isEmpty() ? -1 : rowOfCode.value(code, -1));
                      m_c.side.showResultList(hostComparisonTitle(), (*diff)->summary(),
                                              (*diff)->lines(), rows);
                  });
}

void HostCommands::onUpgrade() {
    CUpdateDlg dlg(m_c.ws.files, &m_c.window);
    if (dlg.exec() != QDialog::Accepted) return;
    Workspace& ws = m_c.ws;
    // The path is copied into the job, since the dialog goes away when this method returns.
    ws.runHostJob([&ws, path = dlg.path()] { Upgrade(ws, path); });
}

void HostCommands::startSearch(quint8 code) {
    Workspace& ws = m_c.ws;
    // Starts as false, so the timer stays off unless the job reports a successful start.
    auto started = std::make_shared<bool>(false);
    ws.runHostJob([&ws, code, started] { *started = StartSearch(ws, code); },
                  [this, started] {
                      // Started here and not inside the job, since a QTimer can be started only
                      // from its own thread. Starting it again before it has fired begins the
                      // delay anew, so two quick starts give one tick.
                      if (*started) m_searchTimer.start(kSearchTimerDelayMs);
                  });
}

void HostCommands::searchTick() {
    m_searchTimer.stop();
    Workspace& ws = m_c.ws;
    // Shared with the job, which goes on using the progress window after this method has returned.
    auto progress = std::make_shared<ProgressWindow>(m_c.side.searchProgress(), m_c.window);
    auto found = std::make_shared<bool>(false);
    // Only whether something was found is carried over; the result window is given the settings to
    // show it from.
    ws.runHostJob([&ws, progress, found] { *found = RunSearch(ws, *progress).has_value(); },
                  [this, found] {
                      if (*found) m_c.side.showSearchResult(m_c.ws.settings);
                  });
}

void HostCommands::onContinuousLearn() {
    // show returns at once, unlike exec, so the dialog cannot live on the stack; WA_DeleteOnClose
    // frees it when it is closed.
    auto* learn = new ContinuousLearnDlg(m_c.ws, &m_c.window);
    learn->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to this window only: the callers are pressed on the simulated host's panel, a
    // window of its own, while the run waits.
    learn->setWindowModality(Qt::WindowModal);
    learn->show();
}

}  // namespace zarvo

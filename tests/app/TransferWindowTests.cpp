// The window during a long transfer: the bar's figures, its 取消 button, and the test-area log.

#include "AppFixture.h"

#include "app/ListLogSink.h"
#include "operations/HostMaintenance.h"
#include "support/Files.h"

#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace zarvo::test {
namespace {

class TransferWindow : public AppFixture {
protected:
    QString firmware(int size) {
        return writeAll(home.filePath(QStringLiteral("fw.bin")), QByteArray(size, '\x33'));
    }
};

TEST_F(TransferWindow, BarShowsTheFiguresAndTheStopButtonStopsAfterTheCurrentFrame) {
    CZarvoDlg& w = window();
    w.show();
    w.presenceTick();
    auto* bar = w.controlAs<QProgressBar>(ids::kProgressBar);
    QPushButton* stop = w.stopTransferButton();
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());

    QString shownAtFrame50;
    bool visibleDuring = false;
    bool downloadDuring = true;
    bool findDuring = false;
    // After the bar has taken frame 50's figures, on the window's thread as a queued signal is.
    QObject::connect(ws.get(), &Workspace::transferChanged, &w, [&](const TransferStatus&) {
        if (host.written().size() != 50 || !shownAtFrame50.isEmpty()) return;
        shownAtFrame50 = bar->text();
        visibleDuring = stop->isVisible();
        downloadDuring = w.action(CZarvoDlg::CmdDownloadTable)->isEnabled();
        findDuring = w.action(CZarvoDlg::CmdFind)->isEnabled();
        // Closing the window asks first; 否 keeps it open and the transfer going.
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        stop->click();
    });
    // Yes, upgrade; no, do not stop and close; yes, stop it.
    prompter.answers = {MsgResult::Ok, MsgResult::No, MsgResult::Ok};
    const QString path = firmware(54 * 200);
    bool upgraded = true;
    EXPECT_TRUE(ws->runHostJob([&] { upgraded = Upgrade(*ws, path); }));
    EXPECT_FALSE(upgraded);

    EXPECT_TRUE(visibleDuring);
    // The commands that use the host wait for the transfer's end; find does not.
    EXPECT_FALSE(downloadDuring);
    EXPECT_TRUE(findDuring);
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_TRUE(w.action(CZarvoDlg::CmdDownloadTable)->isEnabled());
    EXPECT_TRUE(
        shownAtFrame50.startsWith(QStringLiteral("升级程序 25%，已发送 50/200 帧，预计剩余 ")))
        << shownAtFrame50.toStdString();
    EXPECT_EQ(host.written().size(), 50u);
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("正在与主机通信，要停止并关闭窗口吗？"));
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompter.shown[3].text, QStringLiteral("已取消：已发送 50/200 帧，未发送 150 帧。"));
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(w.close());
}

TEST(TestAreaLog, KeepsTheLastFiveThousandLines) {
    QListWidget list;
    ListLogSink log(&list);
    for (int i = 0; i < ListLogSink::kMaxLines + 7; ++i)
        log.append(QStringLiteral("行 %1\r\n").arg(i));
    ASSERT_EQ(list.count(), 5000);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("行 7"));
    EXPECT_EQ(list.item(4999)->text(), QStringLiteral("行 5006"));
}

}  // namespace
}  // namespace zarvo::test

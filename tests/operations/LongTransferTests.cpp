// The long transfers (table download, firmware upgrade, upload): pacing to a deadline, the
// progress bar and the figures shown while they run, and stopping them half-way.

#include "operations/BackupUpload.h"
#include "operations/FramePacer.h"
#include "operations/HostFixture.h"
#include "operations/HostMaintenance.h"
#include "operations/TableDownload.h"
#include "operations/TransferMeter.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableImage.h"

#include <QFile>

namespace zarvo::test {
namespace {

class LongTransferTest : public HostFixture {
protected:
    // A file of `rows` call rows, current and loaded.
    void openTable(int rows) {
        std::vector<RelationRow> list;
        for (int i = 0; i < rows; ++i) {
            RelationRow r;
            r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
            r.key = QString::number(i % 5 + 1);
            r.type = QStringLiteral("呼叫");
            r.name = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            r.display = QStringLiteral("静止");
            list.push_back(r);
        }
        openFileWith(QStringLiteral("大楼"), list);
    }
    QString firmwareFile(int size) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
        const QString path = dir.filePath(QStringLiteral("fw.bin"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Asks for a stop once frame `frame` went out (its log line), as 取消 does from the window.
    void cancelAfterFrame(int frame) {
        log.onAppend = [this, frame, asked = false](const QString&) mutable {
            if (!asked && int(host->written().size()) == frame) {
                asked = true;
                ws->requestCancel();
            }
        };
    }
};

// The pause between two frames runs from the previous frame: work done between them (the log,
// the progress, the figures; here work of workMs after each frame) hides inside the 10 ms
// instead of adding to it, and a frame never goes sooner than 10 ms after the previous one.
TEST_F(LongTransferTest, FramesArePacedToADeadline) {
    openTable(200);
    for (int workMs : {0, 3, 9, 10, 14}) {
        host->clearWritten();
        std::vector<qint64> sentAt;
        log.onAppend = [&](const QString&) {
            if (sentAt.size() < host->written().size()) {
                sentAt.push_back(clock.nowMs());
                clock.advance(workMs);
            }
        };
        ASSERT_TRUE(DownloadTable(*ws)) << workMs << prompter.texts().join('|').toStdString();
        log.onAppend = nullptr;
        ASSERT_GT(sentAt.size(), 100u);
        for (size_t i = 1; i < sentAt.size(); ++i) {
            ASSERT_EQ(sentAt[i] - sentAt[i - 1], std::max(10, workMs))
                << "work " << workMs << " ms, frame " << i;
        }
    }
}

// A frame's own log line (the window's list) is written after the report went out; the next
// frame is paced from the write, so that line's time hides in the pause too, up to the whole
// interval.
TEST_F(LongTransferTest, FramesArePacedFromTheirWriteNotFromTheirLogLine) {
    openTable(200);
    for (int lineMs : {0, 4, 10, 13}) {
        host->clearWritten();
        std::vector<qint64> writtenAt;
        log.onAppend = [&](const QString& line) {
            if (!line.startsWith(QStringLiteral("写:"))) return;
            writtenAt.push_back(clock.nowMs());
            clock.advance(lineMs);
        };
        const qint64 start = clock.nowMs();
        ASSERT_TRUE(DownloadTable(*ws)) << lineMs;
        const qint64 took = clock.nowMs() - start;
        log.onAppend = nullptr;
        const int frames = TableImage::frameCountForRows(200);
        ASSERT_EQ(writtenAt.size(), size_t(frames));
        for (size_t i = 1; i < writtenAt.size(); ++i)
            ASSERT_EQ(writtenAt[i] - writtenAt[i - 1], std::max(10, lineMs))
                << "line " << lineMs << " ms, frame " << i;
        // The whole transfer: one interval per frame, the last one before the acknowledgement.
        EXPECT_EQ(took, qint64(frames) * std::max(10, lineMs)) << lineMs;
    }
}

// Every pass of the event loop takes time (a repaint of the window): the window's passes run
// on its own thread, never on the transfer's, so the frames go exactly one interval apart, the
// download and the upgrade alike, and the transfer passes no event loop itself.
TEST_F(LongTransferTest, PassesOfTheEventLoopNeverDelayAFrame) {
    openTable(200);
    const QString firmware = firmwareFile(54 * 120);
    for (const bool upgrade : {false, true}) {
        for (const int passMs : {1, 3}) {
            host->clearWritten();
            std::vector<qint64> writtenAt;
            log.onAppend = [&](const QString& line) {
                if (line.startsWith(QStringLiteral("写:"))) writtenAt.push_back(clock.nowMs());
            };
            clock.onPump = [&](qint64) { clock.advance(passMs); };
            const qint64 start = clock.nowMs();
            const int pumpsBefore = clock.pumpCount;
            ASSERT_TRUE(upgrade ? Upgrade(*ws, firmware) : DownloadTable(*ws)) << passMs;
            EXPECT_EQ(clock.pumpCount, pumpsBefore);
            log.onAppend = nullptr;
            clock.onPump = nullptr;
            const int frames = upgrade ? 120 : TableImage::frameCountForRows(200);
            ASSERT_EQ(writtenAt.size(), size_t(frames)) << upgrade;
            EXPECT_EQ(writtenAt.front(), start) << upgrade << " " << passMs;
            for (size_t i = 1; i < writtenAt.size(); ++i)
                ASSERT_EQ(writtenAt[i] - writtenAt[i - 1], 10)
                    << (upgrade ? "upgrade" : "download") << ", pass " << passMs << " ms, frame "
                    << i;
        }
    }
}

// The window redraws what changed (the bar, the figures, the log) on its own thread, never
// inside the transfer: the first frame goes at once, the frames go one interval apart, and
// the acknowledgement is read one interval after the last frame, the bar's figures already
// gone.
TEST_F(LongTransferTest, RedrawsOfTheWindowRunInsideThePauses) {
    openTable(200);
    const QString firmware = firmwareFile(54 * 120);
    bool changed = false;
    QObject::connect(ws.get(), &Workspace::progressChanged, [&](int) { changed = true; });
    std::vector<TransferStatus> figures;
    QObject::connect(ws.get(), &Workspace::transferChanged, [&](const TransferStatus& s) {
        changed = true;
        figures.push_back(s);
    });
    for (const bool upgrade : {false, true}) {
        host->clearWritten();
        figures.clear();
        std::vector<qint64> writtenAt;
        qint64 readAt = -1;
        bool figuresShownAtRead = true;
        log.onAppend = [&](const QString& line) {
            changed = true;
            if (line.startsWith(QStringLiteral("写:"))) writtenAt.push_back(clock.nowMs());
            if (line.startsWith(QStringLiteral("读:"))) {
                readAt = clock.nowMs();
                figuresShownAtRead = figures.back().running;
            }
        };
        clock.onPump = [&](qint64) {
            if (changed) clock.advance(4);
            changed = false;
        };
        const qint64 start = clock.nowMs();
        const int pumpsBefore = clock.pumpCount;
        ASSERT_TRUE(upgrade ? Upgrade(*ws, firmware) : DownloadTable(*ws));
        EXPECT_EQ(clock.pumpCount, pumpsBefore);
        log.onAppend = nullptr;
        clock.onPump = nullptr;
        const int frames = upgrade ? 120 : TableImage::frameCountForRows(200);
        ASSERT_EQ(writtenAt.size(), size_t(frames)) << upgrade;
        EXPECT_EQ(writtenAt.front(), start) << upgrade;
        for (size_t i = 1; i < writtenAt.size(); ++i)
            ASSERT_EQ(writtenAt[i] - writtenAt[i - 1], 10) << upgrade << ", frame " << i;
        EXPECT_EQ(readAt - writtenAt.back(), 10) << upgrade;
        EXPECT_FALSE(figuresShownAtRead) << upgrade;
    }
}

TEST_F(LongTransferTest, PacerWaitsOnlyForWhatIsLeftOfTheInterval) {
    FramePacer pacer(clock, 10);
    pacer.waitForTurn();  // nothing before the first frame
    EXPECT_EQ(clock.nowMs(), 0);
    pacer.frameSent();
    clock.advance(4);
    pacer.waitForTurn();
    EXPECT_EQ(clock.nowMs(), 10);
    pacer.frameSent();
    clock.advance(25);
    pacer.waitForTurn();
    EXPECT_EQ(clock.nowMs(), 35);
}

// The bar is told a value only when it differs from the one shown: once per percent, not
// twice per frame.
TEST_F(LongTransferTest, ProgressBarChangesOnlyWithItsPercentage) {
    std::vector<int> seen;
    QObject::connect(ws.get(), &Workspace::progressChanged, [&](int v) { seen.push_back(v); });
    ASSERT_TRUE(Upgrade(*ws, firmwareFile(54 * 700)));
    ASSERT_EQ(host->written().size(), 700u);
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen[seen.size() - 2], 100);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_EQ(seen.size(), 101u);
}

TEST_F(LongTransferTest, FiguresReportPercentFramesAndTimeLeft) {
    std::vector<TransferStatus> seen;
    QObject::connect(ws.get(), &Workspace::transferChanged,
                     [&](const TransferStatus& s) { seen.push_back(s); });
    ASSERT_TRUE(Upgrade(*ws, firmwareFile(54 * 1000)));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_LT(seen.size(), 250u) << "a report per frame";
    EXPECT_EQ(seen.front().done, 0);
    EXPECT_TRUE(seen.front().running);
    EXPECT_EQ(seen.front().frames, 1000);
    EXPECT_EQ(seen.front().kind, TransferStatus::Kind::Upgrade);
    EXPECT_FALSE(seen.back().running);
    EXPECT_EQ(seen.back().done, 1000);
    EXPECT_EQ(seen.back().msLeft, 0);
    // Frames go every 10 ms, so the estimate is what is left of them.
    for (const TransferStatus& s : seen) {
        EXPECT_EQ(s.percent, s.done * 100 / 1000);
        if (s.done < 2) continue;
        EXPECT_NEAR(double(s.msLeft), (1000 - s.done) * 10.0, 10.0) << s.done;
    }
}

struct StatusTextCase {
    TransferStatus status;
    const char* shown;
    const char* cancelled;
};

TEST(TransferStatusText, ShownAndCancelledTexts) {
    using K = TransferStatus::Kind;
    const StatusTextCase cases[] = {
        {{K::Download, 4680, 2100, 44, 25500, true},
         "下载备份数据 44%，已发送 2100/4680 帧，预计剩余 26 秒",
         "已取消：已发送 2100/4680 帧，未发送 2580 帧。"},
        {{K::Upgrade, 10, 0, 0, -1, true},
         "升级程序 0%，已发送 0/10 帧",
         "已取消：已发送 0/10 帧，未发送 10 帧。"},
        {{K::Upload, 120, 30, 25, 900, true},
         "上传备份数据 25%，已接收 30/120 帧，预计剩余 1 秒",
         "已取消：已接收 30/120 帧，未接收 90 帧。没有保存任何数据。"},
        {{K::TableImport, 4680, 2100, 44, 2500, true},
         "导入表格 44%，已保存 2100/4680 行，预计剩余 3 秒",
         "已取消：没有保存任何数据。"},
        {{K::ImportAll, 10, 1, 10, -1, true},
         "恢复全部备份 10%，已保存 1/10 行",
         "已取消：没有保存任何数据。"},
        {{K::TableExport, 16, 4, 25, 1200, true},
         "导出表格 25%，预计剩余 2 秒",
         "已取消：文件没有写入，原有文件保持不变。"},
        {{K::ExportAll, 16, 8, 50, -1, true},
         "备份全部 50%",
         "已取消：文件没有写入，原有文件保持不变。"},
    };
    for (const StatusTextCase& c : cases) {
        EXPECT_EQ(transferText(c.status), QString::fromUtf8(c.shown));
        EXPECT_EQ(cancelledText(c.status), QString::fromUtf8(c.cancelled));
    }
}

TEST(TransferMeterTest, EstimatesFromThePaceSoFarAndReportsOnlyChanges) {
    VirtualClock clock;
    TransferMeter meter(clock, TransferStatus::Kind::Download, 400);
    int reports = 0;
    for (int i = 1; i <= 400; ++i) {
        clock.advance(i <= 200 ? 10 : 30);
        if (meter.advance()) ++reports;
        if (i == 200) {
            EXPECT_EQ(meter.status().msLeft, 2000);
        }
    }
    EXPECT_EQ(meter.status().done, 400);
    EXPECT_EQ(meter.status().percent, 100);
    EXPECT_EQ(meter.status().msLeft, 0);
    // 100 percentages, plus the few whole seconds of the estimate between them.
    EXPECT_GE(reports, 100);
    EXPECT_LE(reports, 130);
    EXPECT_FALSE(meter.advance()) << "past the last frame";
}

TEST_F(LongTransferTest, StoppedDownloadEndsAfterTheCurrentFrameAndSaysWhatWentAndWhatNot) {
    openTable(100);
    const int frames = TableImage::frameCountForRows(100);
    const QByteArray before = host->tableImage();
    cancelAfterFrame(7);
    EXPECT_FALSE(DownloadTable(*ws));
    EXPECT_EQ(host->written().size(), 7u);
    EXPECT_EQ(
        prompter.texts(),
        QStringList{
            QStringLiteral("已取消：已发送 7/%1 帧，未发送 %2 帧。").arg(frames).arg(frames - 7)});
    EXPECT_EQ(host->tableImage(), before);
    EXPECT_EQ(ws->progress(), 0);
    EXPECT_FALSE(ws->cancelRequested());
    EXPECT_FALSE(ws->hostOperationRunning());
    // The next transfer is not stopped by the old request.
    log.onAppend = nullptr;
    prompter.shown.clear();
    EXPECT_TRUE(DownloadTable(*ws));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("成功下发数据！")});
}

struct UpgradeStopCase {
    const char* name;
    MsgResult answer;  // to the warning that the firmware is then incomplete
    bool stops;
};

class UpgradeStop : public LongTransferTest,
                    public ::testing::WithParamInterface<UpgradeStopCase> {};

TEST_P(UpgradeStop, WarnsThatTheFirmwareIsThenIncomplete) {
    const UpgradeStopCase& c = GetParam();
    // The upgrade is confirmed first; then the stop asks about the incomplete firmware.
    prompter.answers = {MsgResult::Ok, c.answer};
    cancelAfterFrame(3);
    const bool ok = Upgrade(*ws, firmwareFile(54 * 20));
    ASSERT_GE(prompter.shown.size(), 3u) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("确定要升级主机程序吗？")));
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("警告"));
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("不完整")));
    if (c.stops) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(host->written().size(), 3u);
        EXPECT_EQ(prompter.shown[2].text, QStringLiteral("已取消：已发送 3/20 帧，未发送 17 帧。"));
    } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(host->written().size(), 20u);
        EXPECT_EQ(prompter.shown[2].text, QStringLiteral("成功下发数据！"));
    }
    EXPECT_EQ(prompter.shown.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(LongTransfer, UpgradeStop,
                         ::testing::Values(UpgradeStopCase{"Confirmed", MsgResult::Ok, true},
                                           UpgradeStopCase{"Declined", MsgResult::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The host goes on sending its replies after a stop; they are read off, so the next command
// gets its own answer, and nothing of the half-received table is stored.
TEST_F(LongTransferTest, StoppedUploadDrainsTheHostsRepliesAndStoresNothing) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 150; ++i) {
        RelationRow r;
        r.code = QStringLiteral("%1").arg(i, 5, 16, QLatin1Char('0')).toUpper();
        r.key = QStringLiteral("1");
        r.type = QStringLiteral("呼叫");
        r.name = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        r.display = QStringLiteral("静止");
        rows.push_back(r);
    }
    host->setTableImage(TableImage::build(SystemParameters{}, rows).bytes);
    host->setVersion(QStringLiteral("V9.9"));
    int reads = 0;
    log.onAppend = [&](const QString& line) {
        if (line.startsWith(QStringLiteral("读:")) && ++reads == 12) ws->requestCancel();
    };
    EXPECT_FALSE(UploadBackup(*ws, QStringLiteral("备份")));
    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("已取消：已接收 ")));
    EXPECT_TRUE(prompter.shown[0].text.endsWith(QStringLiteral("没有保存任何数据。")));
    EXPECT_EQ(host->pendingReplyCount(), 0);
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("备份")).empty());
    EXPECT_EQ(ws->table.rows(), 0);

    log.onAppend = nullptr;
    prompter.shown.clear();
    EXPECT_TRUE(ReadVersion(*ws));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("V9.9"));
}

}  // namespace
}  // namespace zarvo::test

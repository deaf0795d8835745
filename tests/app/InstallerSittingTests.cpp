#include "AppFixture.h"
#include "support/Mp3Bytes.h"

#include "app/ContinuousLearnDlg.h"
#include "app/FindDlg.h"
#include "app/GridFilter.h"
#include "app/GridView.h"
#include "app/SetRowsDlg.h"
#include "app/SimHostPanel.h"
#include "common/KeyTypes.h"
#include "operations/ConfigFiles.h"
#include "operations/DownloadedVoices.h"
#include "operations/HostBackup.h"
#include "operations/HostComparison.h"
#include "operations/SiteSheetExport.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableLoader.h"
#include "operations/TableVerification.h"
#include "protocol/TableImage.h"
#include "simhost/SharedHostFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zarvo::test {
namespace {

// One installer's sitting in the window against the simulated host, each step checked in the
// database, the voice folder and the host: learn a site of single-key callers on the panel, set
// a filtered selection, refuse a bad voice file, undo and redo, check, download, call on the
// panel, compare, export and import in both formats, restore the host's backup, print the sheet.
// Every feature here works alone in its own tests; this one guards the seams between them.
class InstallerSitting : public AppFixture {
protected:
    static constexpr auto kFile = "大厅";

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }
    std::vector<RelationRow> stored(const QString& name = QString::fromUtf8(kFile)) {
        return ws->store.SelectFileRows(name);
    }
    // The rows of name as another file's rows: what an export, import or restore must keep.
    static std::vector<RelationRow> renamed(std::vector<RelationRow> rows, const QString& name) {
        for (RelationRow& r : rows) r.fileName = name;
        return rows;
    }
    QString voiceFile(const RelationRow& r) const {
        return home.filePath(QString::fromUtf8(kFile) + '/' + r.folder + '/' + r.mp3Name);
    }
    // The records of the host's table as a download of these rows builds them (the block of
    // the parameters, which holds the clock, left out).
    static QByteArray recordsOf(const std::vector<RelationRow>& rows) {
        std::vector<RelationRow> typed;
        for (const RelationRow& r : rows)
            if (!r.type.isEmpty()) typed.push_back(r);
        return TableImage::build(SystemParameters{}, typed).bytes.mid(TableImage::kBlockSize);
    }
    void clickSet() { dlg->controlAs<QPushButton>(ids::kSetButton)->click(); }
};

TEST_F(InstallerSitting, FromAnEmptyFileToAHostThatCallsAndABackupThatRestores) {
    const QString file = QString::fromUtf8(kFile);
    showActive();
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_EQ(w.hostPresent(), 1);
    SharedHostFile hostFile(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, hostFile, audio);
    FollowDownloadedVoices(*ws, host, &hostFile);

    // 1. A new file, and ten single-key callers learned in one run, each pressed on the panel.
    // With one key a caller's key is its code's sixth digit: 0, A to F among them.
    ASSERT_TRUE(NewFile(*ws, file));
    const QStringList codes = {"0A3F10", "0A3F2A", "0A3F3B", "0A3F4C", "0A3F5D",
                               "0A3F6E", "0A3F7F", "0B0015", "0B0021", "0B0039"};
    w.action(CZarvoDlg::CmdContinuousLearn)->trigger();
    auto* learn = w.findChild<ContinuousLearnDlg*>();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(learn));
    learn->keyCountBox()->setEditText(QStringLiteral("1"));
    int pressed = 0;
    clock.onSleep = [&](qint64) {
        if (!host.learnWaiting()) return;
        if (pressed == codes.size()) {
            learn->stop();
            return;
        }
        panel.setCode(codes[pressed++]);
        panel.press();
    };
    learn->startButton()->click();
    clock.onSleep = nullptr;
    ASSERT_EQ(pressed, codes.size());
    EXPECT_EQ(learn->countLabel()->text(), QStringLiteral("已登记 10 个呼叫器"));
    learn->close();
    std::vector<RelationRow> rows = stored();
    ASSERT_EQ(rows.size(), size_t(10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[i].code + rows[i].key, codes[i]) << i;
        EXPECT_TRUE(rows[i].type.isEmpty()) << i;
    }
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty());
    EXPECT_TRUE(panel.calls().calls().isEmpty()) << "a press answering a learn is no call";

    // 2. 设置所选行 over a filtered selection: the find shows the seven 0A3F callers, Ctrl+A
    // selects what is shown, and the three hidden rows stay as they were.
    const QString tone = writeFile(QStringLiteral("tone.mp3"), mp3WithTail(QByteArray(300, 't')));
    w.action(CZarvoDlg::CmdFind)->trigger();
    auto* find = w.findChild<FindDlg*>();
    ASSERT_NE(find, nullptr);
    find->textEdit()->setText(QStringLiteral("0A3F"));
    find->filterBox()->setChecked(true);
    ASSERT_EQ(find->filter().shownRows(), 7);
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.grid()->selectedRowIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    bool filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(kTypeCall));
        set.modeBox()->setCurrentIndex(set.modeBox()->findText(kDisplayBlinking));
        set.namesCheck()->setChecked(true);
        set.namesEdit()->setText(QStringLiteral("A01"));
        set.voiceCheck(0)->setChecked(true);
        set.voiceEdit(0)->setText(tone);
        set.okButton()->click();
    });
    ASSERT_TRUE(filled);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();
    rows = stored();
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].type, kTypeCall) << i;
        EXPECT_EQ(rows[i].display, kDisplayBlinking) << i;
        EXPECT_EQ(rows[i].voices[0], tone) << i;
        EXPECT_GT(QFileInfo(voiceFile(rows[i])).size(), 0) << i;
        names << rows[i].name;
    }
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(',').toStdString();
    for (int i = 7; i < 10; ++i) EXPECT_TRUE(rows[i].type.isEmpty()) << i;
    find->close();
    for (int r = 0; r < 10; ++r) EXPECT_FALSE(w.grid()->isRowHidden(r)) << r;

    // 3. A voice slot holding a file that is no MP3 is refused and nothing is stored; a real one
    // is stored and built. Then the two other kinds of key.
    const QString notMp3 = writeFile(QStringLiteral("notes.mp3"), "just some text\n");
    ws->table.setSelectedRow(7);
    ASSERT_TRUE(ws->table.setType(7, kTypeCall));
    ASSERT_TRUE(ws->table.setName(7, QStringLiteral("B01")));
    ASSERT_TRUE(ws->table.setDisplayMode(7, kDisplaySteady));
    ws->voiceSlots.clear();
    ws->voiceSlots.setCaption(0, notMp3);
    prompter.shown.clear();
    clickSet();
    ASSERT_EQ(prompter.shown.size(), size_t(1));
    EXPECT_TRUE(prompter.texts().join('\n').contains(notMp3))
        << prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(stored()[7].type.isEmpty());
    ws->table.setSelectedRow(7);
    ASSERT_TRUE(ws->table.setType(7, kTypeCall));
    ASSERT_TRUE(ws->table.setName(7, QStringLiteral("B01")));
    ASSERT_TRUE(ws->table.setDisplayMode(7, kDisplaySteady));
    ws->voiceSlots.clear();
    ws->voiceSlots.setCaption(0, tone);
    prompter.shown.clear();
    clickSet();
    rows = stored();
    ASSERT_EQ(rows[7].type, kTypeCall) << prompter.texts().join('\n').toStdString();
    const QString b01Voice = voiceFile(rows[7]);
    EXPECT_GT(QFileInfo(b01Voice).size(), 0);

    ws->table.setSelectedRow(8);
    ASSERT_TRUE(ws->table.setType(8, kTypeCancelOwn));
    ws->voiceSlots.clear();
    clickSet();
    ws->table.setSelectedRow(9);
    ASSERT_TRUE(ws->table.setType(9, kTypeCancelOthers));
    ASSERT_TRUE(ws->table.setCancel(9, 0, rows[0].name));
    clickSet();
    rows = stored();
    EXPECT_EQ(rows[8].type, kTypeCancelOwn);
    EXPECT_EQ(rows[9].type, kTypeCancelOthers);
    EXPECT_EQ(rows[9].cancels[0], rows[0].name);

    // 4. Undo takes the last two steps back, redo brings them again, voice file and all.
    const std::vector<RelationRow> full = stored();
    w.action(CZarvoDlg::CmdUndo)->trigger();
    w.action(CZarvoDlg::CmdUndo)->trigger();
    EXPECT_TRUE(stored()[8].type.isEmpty());
    EXPECT_TRUE(stored()[9].type.isEmpty());
    w.action(CZarvoDlg::CmdUndo)->trigger();
    EXPECT_TRUE(stored()[7].type.isEmpty());
    w.action(CZarvoDlg::CmdRedo)->trigger();
    w.action(CZarvoDlg::CmdRedo)->trigger();
    w.action(CZarvoDlg::CmdRedo)->trigger();
    EXPECT_EQ(stored(), full);
    EXPECT_GT(QFileInfo(b01Voice).size(), 0);
    rows = full;

    // 5. The check finds nothing wrong; the download sends exactly these rows.
    const TableCheckResult check = CheckStoredTable(*ws, file);
    EXPECT_EQ(check.errorCount(), 0)
        << check.messages(TableCheckProblem::Severity::Error).join('\n').toStdString();
    EXPECT_EQ(check.warningCount(), 0)
        << check.messages(TableCheckProblem::Severity::Warning).join('\n').toStdString();
    prompter.shown.clear();
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("成功下发数据！")))
        << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(host.tableImage().mid(TableImage::kBlockSize), recordsOf(rows));

    // 6. A call on the panel: the host shows the key's text and plays its voice file.
    audio.calls.clear();
    panel.setCode(codes[1]);
    panel.press();
    panel.refresh();
    EXPECT_EQ(panel.frontText(), rows[1].name);
    EXPECT_TRUE(audio.calls.contains(QStringLiteral("open:") + voiceFile(rows[1])))
        << audio.calls.join('\n').toStdString();
    panel.setCode(codes[9]);
    panel.press();  // 取消其他 names rows[0], not rows[1]
    panel.refresh();
    EXPECT_EQ(panel.frontText(), rows[1].name);

    // 7. The host holds what the file holds.
    const std::optional<TableDiff> diff = CompareWithHost(*ws, file);
    ASSERT_TRUE(diff.has_value());
    EXPECT_TRUE(diff->added.empty() && diff->removed.empty() && diff->changed.empty());

    // 8. Export and import in both formats keep every row.
    for (const char* ext : {"csv", "json"}) {
        SCOPED_TRACE(ext);
        const QString path = home.filePath(QStringLiteral("site.") + ext);
        const QString copy = QStringLiteral("大厅-") + ext;
        ASSERT_TRUE(ExportTable(*ws, file, path)) << prompter.texts().join('\n').toStdString();
        ASSERT_TRUE(ImportTable(*ws, path, copy)) << prompter.texts().join('\n').toStdString();
        EXPECT_EQ(stored(copy), renamed(rows, copy));
    }

    // 9. A second download backs the host up first; that backup restores the site.
    ASSERT_TRUE(OpenFile(*ws, file));
    clock.advance(2000);
    prompter.shown.clear();
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("成功下发数据！")));
    const QStringList backups = ListHostBackups(ws->programFolder);
    ASSERT_FALSE(backups.isEmpty());
    ASSERT_TRUE(ImportTable(*ws, hostBackupPath(ws->programFolder, backups.first()),
                            QStringLiteral("还原")))
        << prompter.texts().join('\n').toStdString();
    const std::vector<RelationRow> restored = stored(QStringLiteral("还原"));
    std::vector<RelationRow> typed;
    for (const RelationRow& r : rows)
        if (!r.type.isEmpty()) typed.push_back(r);
    ASSERT_EQ(restored.size(), typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(restored[i].code + restored[i].key, typed[i].code + typed[i].key) << i;
        EXPECT_EQ(restored[i].type, typed[i].type) << i;
        EXPECT_EQ(restored[i].name, typed[i].name) << i;
        EXPECT_EQ(restored[i].display, typed[i].display) << i;
        EXPECT_EQ(restored[i].cancels, typed[i].cancels) << i;
    }

    // 10. The site sheet of the file.
    const QString sheet = home.filePath(QStringLiteral("大厅.pdf"));
    ASSERT_TRUE(WriteSiteSheet(*ws, file, sheet)) << prompter.texts().join('\n').toStdString();
    QFile pdf(sheet);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

}  // namespace
}  // namespace zarvo::test

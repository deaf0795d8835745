#include "AppFixture.h"
#include "support/Mp3Bytes.h"

#include "app/CCreateDlg.h"
#include "app/ComboDelegate.h"
#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "app/ManageFilesDlg.h"
#include "app/ResultListDlg.h"
#include "common/KeyTypes.h"
#include "model/TableFile.h"
#include "operations/ConfigFiles.h"
#include "support/Files.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zarvo::test {
namespace {

// A user's road through the window: learn a caller from the simulated host, give its key a
// type and a display text in the grid, choose two voices, store the row, see the reloaded grid.
class WindowFlow : public AppFixture {
protected:
    QString mp3(const QString& name, int size) {
        return writeAll(home.filePath(name), mp3WithTail(QByteArray(size - 255, 'm')));
    }
};

// The one question for a configuration name behind 新建, 打开, 上传备份数据 and the imports: the
// name given, or nothing when the dialog is cancelled.
TEST_F(WindowFlow, AskNameGivesTheNameChosenOrNothing) {
    CZarvoDlg& w = shownWithStore();
    ASSERT_TRUE(ws->store.InsertLearnedKey(QStringLiteral("A1B2C"), QStringLiteral("1"),
                                           QStringLiteral("大厅")));
    const auto answerWith = [&w](const QString& name) {
        QTimer::singleShot(0, &w, [name] {
            auto* names = qobject_cast<CCreateDlg*>(QApplication::activeModalWidget());
            if (names == nullptr) return;
            if (name.isEmpty()) return names->reject();
            names->nameEdit()->setText(name);
            names->accept();
        });
    };
    answerWith(QStringLiteral("二楼"));
    EXPECT_EQ(CCreateDlg::askName(*ws, NameChoice::Mode::New, &w), QStringLiteral("二楼"));
    answerWith(QStringLiteral("大厅"));
    EXPECT_EQ(CCreateDlg::askName(*ws, NameChoice::Mode::Open, &w), QStringLiteral("大厅"));
    answerWith(QString());
    EXPECT_EQ(CCreateDlg::askName(*ws, NameChoice::Mode::New, &w), std::nullopt);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(WindowFlow, LearnEditChooseVoicesAndStoreTheRow) {
    showActive();
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_TRUE(ws->store.isOpen());
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));

    // Learn one caller with two keys.
    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("3"));
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("0A3F71")));
    w.controlAs<QPushButton>(ids::kLearnButton)->click();
    ASSERT_EQ(ws->table.rows(), 3);
    prompter.shown.clear();

    // Edit the second key in the grid: type 呼叫, display text "b2", mode 闪烁.
    GridView* grid = w.grid();
    grid->comboDelegate()->setAutoPopup(false);
    QComboBox* type = openGridEditor(1, ColType);
    ASSERT_NE(type, nullptr);
    // From the empty item (the last) up to 呼叫 (the first), as a user does with the keys.
    for (int i = 0; i < 3; ++i) QTest::keyClick(type, Qt::Key_Up);
    QTest::keyClick(type, Qt::Key_Return);
    settle();
    QComboBox* name = openGridEditor(1, ColName);
    ASSERT_NE(name, nullptr);
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("B2"));
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    settle();
    QComboBox* mode = openGridEditor(1, ColDisplay);
    ASSERT_NE(mode, nullptr);
    QTest::keyClick(mode, Qt::Key_Up);  // from the empty item to 闪烁
    QTest::keyClick(mode, Qt::Key_Return);
    settle();
    ASSERT_EQ(ws->table.cell(1, ColType), QStringLiteral("呼叫"));
    ASSERT_EQ(ws->table.cell(1, ColName), QStringLiteral("B2"));

    // Choose the notice voice and voice 1 by double clicks on their slots.
    const QString ding = mp3(QStringLiteral("ding.mp3"), 1000);
    const QString one = mp3(QStringLiteral("one.mp3"), 300);
    files.openAnswers = {ding, one};
    QTest::mouseDClick(w.control(ids::kNoticeSlot), Qt::LeftButton);
    QTest::mouseDClick(w.control(ids::kVoice1Slot), Qt::LeftButton);
    ASSERT_EQ(ws->voiceSlots.caption(VoiceSlots::kNotice), ding);
    ASSERT_EQ(ws->voiceSlots.caption(0), one);

    // Store the row; the grid is reloaded from the store.
    ws->table.setSelectedRow(1);
    w.controlAs<QPushButton>(ids::kSetButton)->click();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();
    ASSERT_EQ(ws->table.rows(), 3);
    EXPECT_EQ(ws->table.cell(1, ColName), QStringLiteral("  b2"));
    EXPECT_EQ(ws->table.cell(1, ColDisplay), QStringLiteral("闪烁"));
    EXPECT_EQ(ws->table.cell(1, ColFolder), QStringLiteral("VAVOR_00"));
    EXPECT_EQ(ws->table.cell(1, ColMp3Name), QStringLiteral("001.mp3"));
    EXPECT_EQ(ws->table.cell(0, ColType), QString());  // not written: still a learned key
    EXPECT_EQ(ws->table.selectedRow(), 2);
    EXPECT_TRUE(w.control(ids::kNoticeSlot)->property("text").toString().isEmpty());
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("大厅/VAVOR_00/001.mp3"))).size(), 745 + 45);

    // A click on the stored row brings its voices back into the slots.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->gridModel().index(1, 1)).center());
    EXPECT_EQ(w.control(ids::kNoticeSlot)->property("text").toString(), ding);
    EXPECT_EQ(w.control(ids::kVoice1Slot)->property("text").toString(), one);
}

// 文件 → 导出表格… writes the open file through the save dialog; 导入表格… takes a file from the
// open dialog, a new name from the name dialog and the answers to its questions, and opens what
// it stored.
TEST_F(WindowFlow, ExportAndImportATableThroughTheFileMenu) {
    CZarvoDlg& w = shownWithStore();
    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.type = kTypeCall;
    r.name = QStringLiteral("   a");
    r.display = kDisplaySteady;
    r.fileName = QStringLiteral("大厅");
    ASSERT_TRUE(ws->store.InsertRow(r));
    ASSERT_TRUE(OpenFile(*ws, r.fileName));

    const QString path = home.filePath(QStringLiteral("t.json"));
    files.saveAnswers = {path};
    w.action(CZarvoDlg::CmdExportTable)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));

    files.openAnswers = {path};
    prompter.answers = {MsgResult::No, MsgResult::No};  // no voices, keep the parameters
    QTimer::singleShot(0, &w, [] {
        if (auto* names = qobject_cast<CCreateDlg*>(QApplication::activeModalWidget())) {
            names->nameEdit()->setText(QStringLiteral("二楼"));
            names->accept();
        }
    });
    w.action(CZarvoDlg::CmdImportTable)->trigger();
    EXPECT_EQ(ws->currentName(), QStringLiteral("二楼"));
    EXPECT_EQ(ws->table.rows(), 1);
    r.fileName = QStringLiteral("二楼");
    EXPECT_EQ(ws->store.SelectFileRows(r.fileName), std::vector<RelationRow>{r});
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("表格导入成功！"));
}

// 文件 → 管理配置文件… lists the files; 重命名… and 删除 change the selected one, the list follows.
// 备份全部… and 恢复全部备份… go through the file dialogs.
TEST_F(WindowFlow, ManageBackUpAndRestoreFilesThroughTheFileMenu) {
    CZarvoDlg& w = shownWithStore();
    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.fileName = QStringLiteral("大厅");
    ASSERT_TRUE(ws->store.InsertRow(r));
    r.fileName = QStringLiteral("二楼");
    ASSERT_TRUE(ws->store.InsertRow(r));

    QStringList listed;
    QTimer::singleShot(0, &w, [&] {
        auto* manage = qobject_cast<ManageFilesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(manage, nullptr);
        EXPECT_FALSE(manage->renameButton()->isEnabled());  // nothing selected yet
        manage->askNewName = [](const QString&, bool copy) -> std::optional<QString> {
            return copy ? QStringLiteral("副本") : QStringLiteral("前台");
        };
        manage->list()->setCurrentRow(1);  // 大厅
        manage->renameButton()->click();
        manage->list()->setCurrentRow(0);  // 二楼
        manage->copyButton()->click();
        EXPECT_EQ(manage->list()->currentItem()->text(), QStringLiteral("副本"));
        manage->list()->setCurrentRow(0);  // 二楼
        prompter.answers = {MsgResult::Ok};
        manage->removeButton()->click();
        for (int i = 0; i < manage->list()->count(); ++i) listed << manage->list()->item(i)->text();
        manage->reject();
    });
    w.action(CZarvoDlg::CmdManageFiles)->trigger();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("前台"), QStringLiteral("副本")}));
    EXPECT_EQ(ws->store.ListFileNames(), listed);

    const QString path = home.filePath(QStringLiteral("all.json"));
    files.saveAnswers = {path};
    w.action(CZarvoDlg::CmdBackupAll)->trigger();
    EXPECT_TRUE(QFileInfo::exists(path));
    files.openAnswers = {path};
    w.action(CZarvoDlg::CmdRestoreAll)->trigger();
    EXPECT_EQ(ws->store.ListFileNames().size(), 4);
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("前台(2)")).size(), 1u);
}

// 主机操作 → 检查对应关系表 lists the open file's problems without a host; 与主机比较 lists what
// a download would change on the host. Each opens a list window; nothing is stored.
TEST_F(WindowFlow, CheckAndCompareThroughTheHostMenu) {
    CZarvoDlg& w = shownWithStore();
    auto row = [](const QString& code, const QString& type, const QString& name) {
        RelationRow r;
        r.code = code;
        r.key = QStringLiteral("1");
        r.type = type;
        r.name = name;
        r.display = type == kTypeCall ? kDisplaySteady : QString();
        r.fileName = QStringLiteral("大厅");
        return r;
    };
    for (const RelationRow& r :
         {row("0A3F7", kTypeCall, "ABCD"), row("0A3F8", {}, {}), row("0A3F9", kTypeCall, "AB")})
        ASSERT_TRUE(ws->store.InsertRow(r));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
    const auto stored = ws->store.SelectFileRows(QStringLiteral("大厅"));

    w.action(CZarvoDlg::CmdCheckTable)->trigger();
    ResultListDlg* list = w.resultListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("检查对应关系表"));
    EXPECT_EQ(list->summaryLabel()->text(), QStringLiteral("错误 1 个，警告 1 个"));
    EXPECT_EQ(
        list->lines(),
        (QStringList{QStringLiteral("第2行 特征码 0A3F81 警告：没有设置类型，下发时不发送此行"),
                     QStringLiteral("第3行 特征码 0A3F91 错误：显示内容\"AB\"少于3个字节")}));
    EXPECT_TRUE(host.written().empty());

    w.action(CZarvoDlg::CmdCompareWithHost)->trigger();
    list = w.resultListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("与主机比较"));
    // The host holds no record: the one row a download would send is new to it.
    EXPECT_EQ(list->lines(),
              QStringList{QStringLiteral("新增 特征码 0A3F71：类型=呼叫，显示内容=ABCD，"
                                         "显示方式=静止")});
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("大厅")), stored);
    EXPECT_EQ(ws->store.ListFileNames(), QStringList{QStringLiteral("大厅")});
}

// 文件 → 恢复主机备份… offers the backups newest first, takes a new name from the name dialog
// and opens what it stored.
TEST_F(WindowFlow, RestoreAHostBackupThroughTheFileMenu) {
    CZarvoDlg& w = shownWithStore();
    w.action(CZarvoDlg::CmdRestoreBackup)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("没有主机备份。"));

    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.type = kTypeCancelOwn;
    const QString folder = ws->programFolder + QStringLiteral("backups/");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"20260101-000000-SN1.json", "20260102-000000-SN1.json"}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeTableFile(TableFileFormat::Json, {r}, SystemParameters{}));
        r.key = QStringLiteral("2");
    }

    QStringList offered;
    QTimer::singleShot(0, &w, [&] {
        auto* choose = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (choose == nullptr) return;
        offered = choose->comboBoxItems();
        choose->setTextValue(offered.value(1));
        QTimer::singleShot(0, &w, [] {
            if (auto* names = qobject_cast<CCreateDlg*>(QApplication::activeModalWidget())) {
                names->nameEdit()->setText(QStringLiteral("旧表"));
                names->accept();
            }
        });
        choose->accept();
    });
    prompter.answers = {MsgResult::No, MsgResult::No};  // no voices, keep the parameters
    w.action(CZarvoDlg::CmdRestoreBackup)->trigger();
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("20260102-000000-SN1.json  （主机序列号 SN1）"),
                           QStringLiteral("20260101-000000-SN1.json  （主机序列号 SN1）")}));
    EXPECT_EQ(ws->currentName(), QStringLiteral("旧表"));
    r.key = QStringLiteral("1");
    r.fileName = QStringLiteral("旧表");
    EXPECT_EQ(ws->store.SelectFileRows(r.fileName), std::vector<RelationRow>{r});
}

// 文件 → 打包配置文件… writes the open file as one archive where the save dialog says; 打开配置包…
// makes a new file from it under the name the name dialog gives and opens it, its voice slots
// pointing at the pieces it brought. Without an open file the pack says what is missing.
TEST_F(WindowFlow, PackAndOpenASiteThroughTheFileMenu) {
    CZarvoDlg& w = shownWithStore();
    const QString archive = home.filePath(QStringLiteral("大厅.zip"));
    files.saveAnswers = {archive};
    w.action(CZarvoDlg::CmdPackSite)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("请先新建或打开一个配置文件再打包！"));
    EXPECT_FALSE(QFileInfo::exists(archive));

    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.type = kTypeCall;
    r.name = QStringLiteral("ABCD");
    r.display = kDisplaySteady;
    r.voices[0] = mp3(QStringLiteral("bed.mp3"), 2000);
    r.fileName = QStringLiteral("大厅");
    ASSERT_TRUE(ws->store.InsertRow(r));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
    prompter.shown.clear();
    w.action(CZarvoDlg::CmdPackSite)->trigger();
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(files.saveNames.value(0), QStringLiteral("大厅.zip"));

    files.openAnswers = {archive};
    QTimer::singleShot(0, &w, [] {
        if (auto* names = qobject_cast<CCreateDlg*>(QApplication::activeModalWidget())) {
            names->nameEdit()->setText(QStringLiteral("工地"));
            names->accept();
        }
    });
    prompter.answers = {MsgResult::No};  // keep the parameters
    w.action(CZarvoDlg::CmdUnpackSite)->trigger();
    EXPECT_EQ(ws->currentName(), QStringLiteral("工地"));
    const auto rows = ws->store.SelectFileRows(QStringLiteral("工地"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].voices[0], ws->programFolder + QStringLiteral("pieces/工地/bed.mp3"));
    EXPECT_EQ(readAll(rows[0].voices[0]), readAll(r.voices[0]));
}

}  // namespace
}  // namespace zarvo::test

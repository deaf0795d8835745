/*
 * Drives dialogs through their own widgets and checks what they show, what they store and whether
 * they accept. Settings, message boxes, file choices and the clock are fakes, so a refusal is read
 * from the prompter's shown messages and a save from the settings' write order. Tests call
 * accept() and reject() directly, with no exec() loop, and read the outcome from result(). The
 * missing-voice window is fed through its list, and the name dialog works on a real database in a
 * temporary folder.
 */
#include "BuildConfig.h"
#include "app/CBaseSetDlg.h"
#include "app/CCreateDlg.h"
#include "app/CErrorDlg.h"
#include "app/CProgressDlg.h"
#include "app/CSearchDlg.h"
#include "app/CUpdateDlg.h"
#include "app/ControlIds.h"
#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "common/SettingsKeys.h"
#include "model/MissingVoiceList.h"
#include "model/VoiceSlots.h"
#include "operations/CreateDialogLogic.h"
#include "store/RelationStore.h"
#include "support/Fakes.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Full name as the settings fake records it, in both values and writeOrder: section, slash, entry.
// Tests pass the entry as a literal, so a changed constant in SettingsKeys.h fails them where it
// would otherwise silently lose stored values.
QString key(const QString& name) {
    return keys::kScreen + QLatin1Char('/') + name;
}

// -- CBaseSetDlg ------------------------------------------------------------------------------

class BaseSetDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no stored value or shown prompt carries
    // over. Tests that need stored values write them before they build the dialog.
    MemorySettings settings;
    ScriptedPrompter prompter;
    VirtualClock clock;
};

TEST_F(BaseSetDialog, FirstRunShowsTheDefaults) {
    CBaseSetDlg dlg(settings, prompter, clock);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("系统参数设置"));
    EXPECT_EQ(dlg.edit(ids::kSoundField)->text(), QStringLiteral("9"));
    EXPECT_EQ(dlg.edit(ids::kPauseField)->text(), QStringLiteral("30"));
    EXPECT_EQ(dlg.edit(ids::kTimeField)->text(), QStringLiteral("60"));
    EXPECT_EQ(dlg.edit(ids::kCycleField)->text(), QStringLiteral("8"));
    EXPECT_TRUE(dlg.mp3Radio()->isChecked());
    EXPECT_EQ(dlg.mp3Radio()->text(), QStringLiteral("MP3语音播放"));
    EXPECT_EQ(dlg.chimeRadio()->text(), QStringLiteral("叮咚声播放"));
    // The dialog is never shown, so isVisible() would be false for every widget in it. isHidden()
    // is true only for one hidden explicitly.
    EXPECT_TRUE(dlg.timePicker()->isHidden());
}

TEST_F(BaseSetDialog, ShowsTheStoredValues) {
    settings.writeInt(keys::kScreen, keys::kSound, 3);
    settings.writeInt(keys::kScreen, keys::kPause, 0);  // as an upload may leave it
    settings.writeInt(keys::kScreen, keys::kVoice, 1);
    CBaseSetDlg dlg(settings, prompter, clock);
    EXPECT_EQ(dlg.edit(ids::kSoundField)->text(), QStringLiteral("3"));
    // A stored 0 is shown as it is; the default of 30 stands in only when nothing is stored.
    EXPECT_EQ(dlg.edit(ids::kPauseField)->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.chimeRadio()->isChecked());
}

TEST_F(BaseSetDialog, OutOfRangeValueIsReportedWithFocusAndNothingWritten) {
    CBaseSetDlg dlg(settings, prompter, clock);
    dlg.show();
    // hasFocus() is true only inside the active window, so the dialog must be shown and active
    // before the refusal is provoked.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // One above the top of the range 0 to 9.
    dlg.edit(ids::kSoundField)->setText(QStringLiteral("10"));
    // Cleared after the dialog is built, so what is found later was written by accept().
    settings.writeOrder.clear();
    dlg.accept();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Please enter an integer between 0 and 9."));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(dlg.isVisible());
    // 0 is also the result of a dialog that was rejected, so it is the visibility check above that
    // shows this one stayed open.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.edit(ids::kSoundField)->hasFocus());
    // The check comes before any write: one bad field keeps all the others from being stored.
    EXPECT_TRUE(settings.writeOrder.isEmpty());
}

TEST_F(BaseSetDialog, TextThatIsNoIntegerAsksForOne) {
    CBaseSetDlg dlg(settings, prompter, clock);
    dlg.edit(ids::kCycleField)->setText(QStringLiteral("abc"));
    dlg.accept();
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Text that does not parse gets a message of its own, without a range.
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Please enter an integer."));
}

TEST_F(BaseSetDialog, AcceptWritesEveryValueInOrder) {
    // A stored time of day wins over the clock. 7:08:09 goes into the picker and comes back out
    // unchanged, although the picker is hidden from the user.
    settings.writeInt(keys::kScreen, keys::kHour, 7);
    settings.writeInt(keys::kScreen, keys::kMinute, 8);
    settings.writeInt(keys::kScreen, keys::kSecond, 9);
    CBaseSetDlg dlg(settings, prompter, clock);
    dlg.edit(ids::kSoundField)->setText(QStringLiteral("4"));
    dlg.edit(ids::kTimeField)->setText(QStringLiteral("1200"));
    dlg.chimeRadio()->setChecked(true);
    // Drops the three writes made above to prepare the test, which would otherwise head the list.
    settings.writeOrder.clear();
    dlg.accept();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The whole list is compared, so order counts as well as content. PAUSE and NUM are written
    // though nobody edited them, while the backup switch is absent because it did not change.
    EXPECT_EQ(settings.writeOrder,
              (QStringList{key("SOUND"), key("TIME"), key("PAUSE"), key("NUM"), key("HOUR"),
                           key("MINUTE"), key("SECOND"), key("VOICE")}));
    EXPECT_EQ(settings.values.value(key("SOUND")).toInt(), 4);
    EXPECT_EQ(settings.values.value(key("TIME")).toInt(), 1200);
    EXPECT_EQ(settings.values.value(key("HOUR")).toInt(), 7);
    EXPECT_EQ(settings.values.value(key("SECOND")).toInt(), 9);
    EXPECT_EQ(settings.values.value(key("VOICE")).toInt(), 1);
}

TEST_F(BaseSetDialog, AProfileThatCannotBeWrittenIsReported) {
    CBaseSetDlg dlg(settings, prompter, clock);
    dlg.edit(ids::kSoundField)->setText(QStringLiteral("4"));
    // Set after the dialog is built, so the failure falls on the save alone.
    settings.failWrites = true;
    dlg.accept();
    // One message for the whole save, not one for each value that could not be stored.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, MemorySettings::kFailureMessage);
    EXPECT_EQ(prompter.shown[0].title, kAppTitle);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(settings.writeOrder.isEmpty());
}

TEST_F(BaseSetDialog, DisplayTimeDefaultsToTheClocksTimeOfDay) {
    // Must come before the dialog is built, which reads the clock then. With no hour, minute or
    // second stored, 10:11:12 fills the picker, and accepting without an edit stores it as 10, 11
    // and 12.
    clock.setTimeOfDay(QTime(10, 11, 12));
    CBaseSetDlg dlg(settings, prompter, clock);
    EXPECT_EQ(dlg.timePicker()->time(), QTime(10, 11, 12));
    dlg.accept();
    EXPECT_EQ(settings.values.value(key("HOUR")).toInt(), 10);
    EXPECT_EQ(settings.values.value(key("MINUTE")).toInt(), 11);
    EXPECT_EQ(settings.values.value(key("SECOND")).toInt(), 12);
}

// "写入前备份主机数据": on until switched off; written only when changed.
TEST_F(BaseSetDialog, BackupBeforeWritingIsACheckBoxOnByDefault) {
    // Spelled out because key() builds names under kScreen only.
    const QString backupKey = QStringLiteral("Zarvo/BACKUPHOST");
    CBaseSetDlg dlg(settings, prompter, clock);
    EXPECT_EQ(dlg.backupBox()->text(), QStringLiteral("写入前备份主机数据"));
    EXPECT_TRUE(dlg.backupBox()->isChecked());
    dlg.accept();
    // Accepting with the box untouched leaves the entry absent, and an absent entry is what reads
    // as on.
    EXPECT_FALSE(settings.writeOrder.contains(backupKey));

    CBaseSetDlg off(settings, prompter, clock);
    off.backupBox()->setChecked(false);
    off.accept();
    EXPECT_TRUE(settings.writeOrder.contains(backupKey));
    EXPECT_EQ(settings.values.value(backupKey).toInt(), 0);
    // The profile reader and a newly built dialog must both see the stored 0 as off.
    EXPECT_FALSE(profile::backupHost(settings));
    CBaseSetDlg again(settings, prompter, clock);
    EXPECT_FALSE(again.backupBox()->isChecked());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BaseSetDialog, CancelWritesNothing) {
    CBaseSetDlg dlg(settings, prompter, clock);
    dlg.edit(ids::kSoundField)->setText(QStringLiteral("2"));
    dlg.reject();
    // No clear is needed here: the settings start empty, so this also shows that building the
    // dialog writes nothing.
    EXPECT_TRUE(settings.writeOrder.isEmpty());
}

// -- CUpdateDlg -------------------------------------------------------------------------------

TEST(UpdateDialog, ChosenFileIsShownAndACancelledChoiceEmptiesOnlyThePath) {
    FakeFilePicker files;
    // Answers are used in order, one for each click on browse; the empty string plays a cancelled
    // choice.
    files.openAnswers = {QStringLiteral("/fw/host.bin"), QString()};
    CUpdateDlg dlg(files);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("升级程序"));
    EXPECT_EQ(dlg.upgradeButton()->text(), QStringLiteral("升级"));

    dlg.browseButton()->click();
    EXPECT_EQ(files.filters, QStringList{QStringLiteral("升级程序(*.bin)")});
    EXPECT_EQ(dlg.path(), QStringLiteral("/fw/host.bin"));
    EXPECT_EQ(dlg.pathEdit()->text(), QStringLiteral("/fw/host.bin"));

    dlg.browseButton()->click();
    // After a cancelled choice path() and the field disagree: the field still shows the old file
    // while path() is empty. Code that sends the file has to ask path(), not read the field.
    EXPECT_TRUE(dlg.path().isEmpty());
    EXPECT_EQ(dlg.pathEdit()->text(), QStringLiteral("/fw/host.bin"));
}

// A path typed into the field is the file sent, and so is one picked after it.
TEST(UpdateDialog, ATypedPathIsTheFileToSend) {
    FakeFilePicker files;
    files.openAnswers = {QStringLiteral("/fw/picked.bin")};
    CUpdateDlg dlg(files);
    EXPECT_FALSE(dlg.pathEdit()->isReadOnly());
    // Real key events make the line edit emit textEdited, which setText() does not. The blank
    // typed at the end is trimmed from path().
    QTest::keyClicks(dlg.pathEdit(), QStringLiteral("/fw/typed.bin "));
    EXPECT_EQ(dlg.path(), QStringLiteral("/fw/typed.bin"));
    dlg.browseButton()->click();
    EXPECT_EQ(dlg.path(), QStringLiteral("/fw/picked.bin"));
    // Selected first, so that typing replaces the picked path and does not add to it.
    dlg.pathEdit()->selectAll();
    QTest::keyClicks(dlg.pathEdit(), QStringLiteral("/fw/again.bin"));
    EXPECT_EQ(dlg.path(), QStringLiteral("/fw/again.bin"));
}

// -- CSearchDlg, CProgressDlg -----------------------------------------------------------------

TEST(SearchDialog, ShowsNothingFoundWithoutAStoredResult) {
    MemorySettings settings;
    CSearchDlg dlg(settings);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("搜索频率"));
    for (int id : {ids::kFrequencyField, ids::kCdc1Field, ids::kCdc2Field, ids::kCtc1Field,
                   ids::kCtc2Field}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dlg.text(id), QStringLiteral("无"));
        EXPECT_TRUE(dlg.edit(id)->isReadOnly());
    }
    // The second CTC field is hidden but still filled, so text() answers for it like for the
    // others.
    EXPECT_TRUE(dlg.edit(ids::kCtc2Field)->isHidden());
}

TEST(SearchDialog, ShowsTheStoredResult) {
    MemorySettings settings;
    settings.writeText(keys::kZarvo, keys::kPinlv, QStringLiteral("409.7500"));
    settings.writeText(keys::kZarvo, keys::kCdc1, QStringLiteral("D023N"));
    settings.writeText(keys::kZarvo, keys::kCdc2, QStringLiteral("D023I"));
    settings.writeText(keys::kZarvo, keys::kCtc1, QStringLiteral("67.0"));
    CSearchDlg dlg(settings);
    EXPECT_EQ(dlg.text(ids::kFrequencyField), QStringLiteral("409.7500"));
    EXPECT_EQ(dlg.text(ids::kCdc1Field), QStringLiteral("D023N"));
    EXPECT_EQ(dlg.text(ids::kCdc2Field), QStringLiteral("D023I"));
    EXPECT_EQ(dlg.text(ids::kCtc1Field), QStringLiteral("67.0"));
    // Nothing was stored for this one. The fallback text is chosen field by field, so one missing
    // value does not blank the rest of the result.
    EXPECT_EQ(dlg.text(ids::kCtc2Field), QStringLiteral("无"));
}

TEST(ProgressDialog, CancelSetsTheFlagAndHides) {
    CProgressDlg dlg;
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
    dlg.start(60000);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.progressBar()->maximum(), 60000);
    dlg.setPosition(1500);
    EXPECT_EQ(dlg.progressBar()->value(), 1500);
    EXPECT_EQ(dlg.cancelFlag(), 0);
    EXPECT_EQ(dlg.cancelButton()->text(), QStringLiteral("取消搜索"));
    dlg.cancelButton()->click();
    EXPECT_EQ(dlg.cancelFlag(), 1);
    EXPECT_FALSE(dlg.isVisible());
    // A new start has to clear the flag left by the last cancel, or the next search would look
    // cancelled from its first check.
    dlg.start(60000);
    EXPECT_EQ(dlg.cancelFlag(), 0);
}

// -- CErrorDlg --------------------------------------------------------------------------------

class MissingVoiceWindow : public ::testing::Test {
protected:
    // Neither path exists, so both checks record a missing file. Rows keep the order of the
    // checks: a.mp3 is row 0 and b.mp3 row 1. endOfLoad() closes the load once both are in.
    void SetUp() override {
        list.startOpen();
        list.CheckVoiceFile(QStringLiteral("/nowhere/a.mp3"), 2, VoiceSlots::kNotice);
        list.CheckVoiceFile(QStringLiteral("/nowhere/b.mp3"), 5, 1);
        list.endOfLoad();
    }
    MissingVoiceList list;
};

TEST_F(MissingVoiceWindow, ShowsTheMissingPathsWithTheirPlace) {
    CErrorDlg dlg(list);
    QAbstractItemModelTester tester(&list);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("无法找到的语音文件列表"));
    ASSERT_EQ(dlg.view()->model()->rowCount(), 2);
    EXPECT_EQ(dlg.view()->model()->index(1, 0).data().toString(), QStringLiteral("/nowhere/b.mp3"));
    // Each column at least as wide as its contents and its heading.
    const QFontMetrics fm = dlg.view()->fontMetrics();
    EXPECT_GE(dlg.view()->columnWidth(1),
              fm.horizontalAdvance(dlg.view()->model()->index(1, 1).data().toString()));
}

TEST_F(MissingVoiceWindow, AReloadShowsTheNewListWithItsColumnsFitted) {
    CErrorDlg dlg(list);
    dlg.show();
    // Far wider than either path from SetUp, so a column width kept from the first list would fail
    // the last check.
    const QString longPath = QStringLiteral("/nowhere/") + QString(120, QLatin1Char('x')) + ".mp3";
    // Entries recorded after endOfLoad() belong to a new load and replace the old ones: the count
    // below is 300, not 302. The long path goes in first and so lands in row 0.
    for (int r = 1; r <= 300; ++r)
        list.recordMissing(r == 1 ? longPath : QStringLiteral("/nowhere/%1.mp3").arg(r), r, 0);
    list.endOfLoad();
    ASSERT_EQ(dlg.view()->model()->rowCount(), 300);
    EXPECT_EQ(dlg.view()->model()->index(0, 0).data().toString(), longPath);
    const QFontMetrics fm = dlg.view()->fontMetrics();
    EXPECT_GE(dlg.view()->columnWidth(0), fm.horizontalAdvance(longPath));
}

TEST_F(MissingVoiceWindow, RowClickColoursTheRow) {
    CErrorDlg dlg(list);
    dlg.show();
    QTableView* view = dlg.view();
    const QRect r = view->visualRect(view->model()->index(1, 0));
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list.rowColor(0), QColor(255, 255, 255));
    EXPECT_EQ(list.rowColor(1), QColor(255, 0, 0));
}

TEST_F(MissingVoiceWindow, TitleBarCloseHidesIt) {
    CErrorDlg dlg(list);
    dlg.show();
    dlg.close();
    // The window state is kept in the list, which outlives the dialog, so closing has to be
    // reported there.
    EXPECT_EQ(list.windowState(), MissingVoiceList::WindowState::Hidden);
}

// -- CCreateDlg -------------------------------------------------------------------------------

class NameDialog : public ::testing::Test {
protected:
    // Learning a key under a name is what makes that name appear in the dialog's list. The store
    // is a local, so it is gone before a test reads the same database through CreateDialogLogic.
    void SetUp() override {
        // The trailing slash is part of the folder value that both databasePath() and the dialog
        // logic receive.
        folder = dir.path() + QLatin1Char('/');
        RelationStore store;
        ASSERT_TRUE(store.open(databasePath(folder), QByteArray(build::kDatabasePassword)));
        ASSERT_TRUE(store.InsertLearnedKey(QStringLiteral("A1B2C"), QStringLiteral("1"),
                                           QStringLiteral("大厅")));
        ASSERT_TRUE(store.InsertLearnedKey(QStringLiteral("0F0F0"), QStringLiteral("1"),
                                           QStringLiteral("二楼")));
    }
    // Deletes the folder and its database with the fixture, so names added in one test cannot show
    // up in another.
    QTemporaryDir dir;
    QString folder;
    ScriptedPrompter prompter;
};

TEST_F(NameDialog, OpenListsTheNamesAndAClickFillsTheNameBox) {
    CreateDialogLogic logic(CreateDialogLogic::Mode::Open, folder, prompter);
    CCreateDlg dlg(logic);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("打开语音主机文件"));
    ASSERT_EQ(dlg.list()->count(), 2);
    QStringList names{dlg.list()->item(0)->text(), dlg.list()->item(1)->text()};
    // Sorted so that the check does not depend on the order in which names are listed. By code
    // unit 二 (U+4E8C) comes before 大 (U+5927).
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("二楼"), QStringLiteral("大厅")}));

    QListWidgetItem* item = dlg.list()->item(1);
    // Emits the list's signal directly, which needs neither a shown window nor a mouse position.
    // The expected name is taken from the item itself, since row 1 may hold either name.
    dlg.list()->itemClicked(item);
    EXPECT_EQ(dlg.nameEdit()->text(), item->text());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(logic.name(), item->text());
}

TEST_F(NameDialog, OpenRefusesANameNotListedAndStaysOpen) {
    CreateDialogLogic logic(CreateDialogLogic::Mode::Open, folder, prompter);
    CCreateDlg dlg(logic);
    dlg.nameEdit()->setText(QStringLiteral("三楼"));
    dlg.accept();
    // This dialog is never shown, so staying open is judged by the result not being Accepted.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("要打开的文件在 已存在文件 列表中不存在，请核对后再打开！"));
    // A refusal also empties the name box, ready for another try.
    EXPECT_TRUE(dlg.nameEdit()->text().isEmpty());
}

TEST_F(NameDialog, NewRefusesAnExistingNameAndTakesANewOne) {
    CreateDialogLogic logic(CreateDialogLogic::Mode::New, folder, prompter);
    CCreateDlg dlg(logic);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("新建语音主机文件"));
    // The mirror of Open: a name in the list is what Open needs and what New refuses.
    dlg.nameEdit()->setText(QStringLiteral("大厅"));
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("所起的文件名已存在，请重新设置！"));
    EXPECT_TRUE(dlg.nameEdit()->text().isEmpty());

    // Same dialog and same logic object after the refusal, so a refused name must leave nothing
    // behind that blocks the next one.
    dlg.nameEdit()->setText(QStringLiteral("三楼"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(logic.name(), QStringLiteral("三楼"));
}

}  // namespace
}  // namespace zarvo::test

#include "AppFixture.h"
#include "support/Mp3Bytes.h"

#include "app/ComboDelegate.h"
#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "common/KeyTypes.h"
#include "model/GridRules.h"
#include "operations/TableLoader.h"
#include "operations/UnstoredEdits.h"
#include "support/Files.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace zarvo::test {
namespace {

const QString kFile = QStringLiteral("大厅");

// What the window does with the user's work that is not stored yet: grid edits, an editor
// still open, voices just chosen. File 大厅 holds one call row with stored voices and one
// 取消其他 row.
class KeepingEdits : public AppFixture {
protected:
    void SetUp() override {
        shownWithStore();
        ASSERT_TRUE(ws->store.isOpen());
        RelationRow call;
        call.code = QStringLiteral("A1B2C");
        call.key = QStringLiteral("1");
        call.type = kTypeCall;
        call.name = QStringLiteral("  ab");
        call.noticeVoice = mp3(QStringLiteral("ding.mp3"));
        call.voices[0] = mp3(QStringLiteral("one.mp3"));
        call.fileName = kFile;
        RelationRow other = call;
        other.key = QStringLiteral("2");
        other.type = kTypeCancelOthers;
        other.name.clear();
        other.noticeVoice.clear();
        other.voices[0].clear();
        ASSERT_TRUE(ws->store.InsertRow(call));
        ASSERT_TRUE(ws->store.InsertRow(other));
        ws->file.open(kFile, CurrentFile::Lock::None);
        LoadTable(*ws);
        ASSERT_EQ(ws->table.rows(), 2);
    }

    QString mp3(const QString& name) {
        return writeAll(home.filePath(name), mp3WithTail(QByteArray(45, 'm')));
    }

    RelationRow storedCall() {
        return *ws->store.SelectRow(QStringLiteral("A1B2C"), QStringLiteral("1"), kFile);
    }

    // A left click in the middle of a grid cell, as a user makes it.
    void clickCell(int row, int col) {
        GridView* grid = dlg->grid();
        const QPoint at = grid->visualRect(grid->gridModel().index(row, col - 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(KeepingEdits, ExitWithUnstoredEditsAsksAndDoesWhatTheAnswerSays) {
    struct Case {
        MsgResult answer;
        bool closed;
        QString storedName;
    };
    const Case cases[] = {
        {MsgResult::Cancel, false, QStringLiteral("  ab")},
        {MsgResult::No, true, QStringLiteral("  ab")},
        {MsgResult::Yes, true, QStringLiteral("  cd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        dlg.reset();
        showActive();
        LoadTable(*ws);
        ws->table.setName(0, QStringLiteral("CD"));
        prompter.shown.clear();
        prompter.answers = {c.answer};

        QTest::keySequence(dlg.get(), QKeySequence(QStringLiteral("Ctrl+Q")));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, unstoredEditsQuestion({0}));
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(dlg->isVisible(), !c.closed);
        EXPECT_EQ(storedCall().name, c.storedName);
        if (!c.closed) {
            EXPECT_EQ(ws->table.cell(0, ColName), QStringLiteral("CD"));
        }
    }
}

TEST_F(KeepingEdits, ClicksWithinTheSelectedRowKeepTheVoicesJustChosen) {
    showActive();
    clickCell(0, ColCode);
    ASSERT_EQ(ws->table.selectedRow(), 0);
    ASSERT_EQ(ws->voiceSlots.caption(0), home.filePath(QStringLiteral("one.mp3")));

    // A new voice 5 by a double click on its slot; the preview is ready for it at once.
    const QString five = mp3(QStringLiteral("five.mp3"));
    files.openAnswers = {five};
    QTest::mouseDClick(dlg->control(ids::kVoice5Slot), Qt::LeftButton);
    ASSERT_EQ(ws->voiceSlots.caption(4), five);
    EXPECT_TRUE(dlg->control(ids::kPlayButton)->isEnabled());
    EXPECT_EQ(dlg->control(ids::kStatusText)->property("text").toString(), five);

    // Clicks on other cells of the same row, to edit its type and its text.
    dlg->grid()->comboDelegate()->setAutoPopup(false);
    clickCell(0, ColType);
    clickCell(0, ColName);
    EXPECT_EQ(ws->voiceSlots.caption(4), five);
    EXPECT_EQ(ws->voiceSlots.caption(0), home.filePath(QStringLiteral("one.mp3")));

    // Another row shows its own voices: none for 取消其他.
    clickCell(1, ColCode);
    EXPECT_EQ(ws->table.selectedRow(), 1);
    EXPECT_FALSE(ws->voiceSlots.anyFilled());
}

TEST_F(KeepingEdits, SetWithARefusedTextInAnOpenEditorStoresNothing) {
    struct Case {
        const char* how;
        std::function<void(QPushButton*)> press;
    };
    const Case cases[] = {
        // The mouse takes the focus from the editor before the click.
        {"mouse", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        // A click that leaves the focus where it was.
        {"click", [](QPushButton* b) { b->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dlg.reset();
        showActive();
        LoadTable(*ws);
        dlg->grid()->comboDelegate()->setAutoPopup(false);
        ws->table.setSelectedRow(0);
        ws->table.setDisplayMode(0, QStringLiteral("闪烁"));  // an edit the grid already took
        QComboBox* name = openGridEditor(0, ColName);
        ASSERT_NE(name, nullptr);
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("ABCDE"));
        prompter.shown.clear();

        c.press(dlg->controlAs<QPushButton>(ids::kSetButton));
        settle();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, kDisplayTextMessage);
        EXPECT_EQ(prompter.shown[0].title, kDisplayTextTitle);
        EXPECT_EQ(storedCall().display, QString());
        EXPECT_EQ(storedCall().name, QStringLiteral("  ab"));
        EXPECT_EQ(ws->table.cell(0, ColName), QStringLiteral("  ab"));
        EXPECT_EQ(ws->table.cell(0, ColDisplay), QStringLiteral("闪烁"));
        EXPECT_EQ(dlg->grid()->indexWidget(dlg->grid()->gridModel().index(0, ColName - 1)),
                  nullptr);

        // Once the refusal is seen, the row goes in with the text the cell kept.
        dlg->controlAs<QPushButton>(ids::kSetButton)->click();
        EXPECT_EQ(storedCall().display, QStringLiteral("闪烁"));
        ASSERT_TRUE(ws->store.UpdateRow(QStringLiteral("A1B2C"), QStringLiteral("1"), kFile, [&] {
            RelationRow r = storedCall();
            r.display.clear();
            return r;
        }()));
    }
}

TEST_F(KeepingEdits, SetTakesTheTextStillInAnOpenEditor) {
    showActive();
    dlg->grid()->comboDelegate()->setAutoPopup(false);
    ws->table.setSelectedRow(0);
    QComboBox* name = openGridEditor(0, ColName);
    ASSERT_NE(name, nullptr);
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("CD"));
    dlg->controlAs<QPushButton>(ids::kSetButton)->click();
    settle();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(storedCall().name, QStringLiteral("  cd"));
}

}  // namespace
}  // namespace zarvo::test

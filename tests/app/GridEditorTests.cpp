/*
 * Opens the grid's in-cell combo editors, works them with real key events, and checks what ends up
 * in the table model and which messages were shown. SetUp puts one filled row and the item lists
 * into the table, shows the window and takes the grid from it; each test then opens an editor on
 * row 0 and ends the edit with a key or a focus change. Results are read from ws->table rather
 * than from the view, and refusals from prompter.shown. Text is checked on acceptance, whereas a
 * type pick already empties cells while its editor is still open.
 */
#include "AppFixture.h"

#include "app/ComboDelegate.h"
#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "common/KeyTypes.h"
#include "model/GridRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace zarvo::test {
namespace {

// One call row with every column filled, edited through the real view and delegate.
class GridEditor : public AppFixture {
protected:
    // The order matters: the table gets its row and lists before the window is shown, and dlg is
    // read only after showActive(). "ZZ" in the cancel columns is deliberately absent from the
    // cancel items, which lets a test notice a cell overwritten from its list.
    void SetUp() override {
        GridRow g;
        g.code = QStringLiteral("A1B2C");
        g.key = QStringLiteral("1");
        g.type = kTypeCall;
        g.name = QStringLiteral("AB");
        g.display = QStringLiteral("静止");
        g.folder = QStringLiteral("VAVOR_00");
        g.mp3Name = QStringLiteral("000.mp3");
        g.cancels.fill(QStringLiteral("ZZ"));
        ws->table.setRows({g});
        ws->table.setEditorItems({QStringLiteral("AB"), QStringLiteral("CD")},
                                 {QStringLiteral("AB"), QStringLiteral("CD"), QString()});
        showActive();
        grid = dlg->grid();
        // With no list popping up by itself, the key events sent to the combo act on the combo.
        // The one test that needs the open list calls showPopup() itself.
        grid->comboDelegate()->setAutoPopup(false);
    }

    // The result is null for a column that has no editor, so callers check it before use.
    QComboBox* openEditor(int col) { return openGridEditor(0, col); }

    bool editorOpen(int col) const {
        // The Col constants run one ahead of the model's columns, hence col - 1. The view returns
        // a widget for an index only while an editor sits there.
        return grid->indexWidget(grid->gridModel().index(0, col - 1)) != nullptr;
    }

    // Types text key by key, Chinese characters included.
    static void type(QWidget* w, const QString& text) {
        // The character travels as the event's text with Key_unknown, since Chinese characters
        // have no key code of their own. One event is sent per QChar.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Replaces the display text by typing and ends the edit with key.
    void typeDisplayText(const QString& text, Qt::Key key) {
        // The assertions here return from this helper only, not from the calling test, which goes
        // on to its own checks. The text is compared before the ending key is sent, to prove that
        // the line edit took all of it: a refusal then comes from the acceptance check, not from a
        // length limit on typing.
        QComboBox* combo = openEditor(ColName);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEditable());
        QLineEdit* line = combo->lineEdit();
        line->selectAll();
        type(line, text);
        ASSERT_EQ(line->text(), text);
        QTest::keyClick(line, key);
        settle();
    }

    QString cell(int col) const { return ws->table.cell(0, col); }

    // Borrowed from the dialog in SetUp and not deleted here.
    GridView* grid = nullptr;
};

TEST_F(GridEditor, FiveLettersAreRefusedWithTheMessageAndTheOldTextStays) {
    typeDisplayText(QStringLiteral("ABCDE"), Qt::Key_Return);
    EXPECT_FALSE(editorOpen(ColName));
    EXPECT_EQ(cell(ColName), QStringLiteral("AB"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("显示内容"));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
}

// "XY" is in neither list of SetUp, so this also shows that free text is taken, and that it is
// stored without padding.
TEST_F(GridEditor, TwoLettersAreTakenUnchanged) {
    typeDisplayText(QStringLiteral("XY"), Qt::Key_Return);
    EXPECT_EQ(cell(ColName), QStringLiteral("XY"));
    EXPECT_TRUE(prompter.shown.empty());
}

// The same five letters that bring the message on Return bring none here, because Escape ends the
// edit without the acceptance check.
TEST_F(GridEditor, EscapeAfterFiveLettersKeepsTheOldTextWithoutAMessage) {
    typeDisplayText(QStringLiteral("ABCDE"), Qt::Key_Escape);
    EXPECT_FALSE(editorOpen(ColName));
    EXPECT_EQ(cell(ColName), QStringLiteral("AB"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(GridEditor, TabEndsTheEditWithAcceptance) {
    typeDisplayText(QStringLiteral("QR"), Qt::Key_Tab);
    EXPECT_EQ(cell(ColName), QStringLiteral("QR"));
}

// The limit is four bytes: two characters make 2 x 2 = 4 and pass, three make 6 and are refused.
// After the refusal the cell holds the text accepted a moment before, not the "AB" of SetUp.
TEST_F(GridEditor, ChineseTextCountsTwoBytesPerCharacter) {
    typeDisplayText(QStringLiteral("大厅"), Qt::Key_Return);
    EXPECT_EQ(cell(ColName), QStringLiteral("大厅"));
    EXPECT_TRUE(prompter.shown.empty());

    typeDisplayText(QStringLiteral("大厅二"), Qt::Key_Return);
    EXPECT_EQ(cell(ColName), QStringLiteral("大厅"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, kDisplayTextTitle);
}

TEST_F(GridEditor, FocusLossAcceptsAndRefusesOnlyOnce) {
    QComboBox* combo = openEditor(ColName);
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    type(combo->lineEdit(), QStringLiteral("LONGER"));
    // No ending key is sent; moving the focus away is what ends the edit. The message count is
    // read after settle(), so a second refusal of the same text would show up as 2.
    dlg->control(ids::kResetVoicesButton)->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !editorOpen(ColName); }));
    settle();
    EXPECT_EQ(cell(ColName), QStringLiteral("AB"));
    EXPECT_EQ(prompter.shown.size(), 1u);
}

// The cell's "ZZ" is not among the offered items, so Return without a pick must not write whatever
// the combo can show in its place.
TEST_F(GridEditor, AnUnchangedEditorLeavesACellOutsideItsListAlone) {
    QComboBox* combo = openEditor(ColCancel1);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_FALSE(editorOpen(ColCancel1));
    EXPECT_EQ(cell(ColCancel1), QStringLiteral("ZZ"));
}

TEST_F(GridEditor, EditorsOfferTheirColumnsLists) {
    struct Case {
        int col;
        QStringList items;
    };
    const Case cases[] = {
        {ColKey, CorrespondenceTable::keyItems()}, {ColType, keyTypeItems()},
        {ColDisplay, displayModeItems()},          {ColName, ws->table.displayTextItems()},
        {ColCancel3, ws->table.cancelItems()},
    };
    // Escape closes each editor without storing anything, so one case leaves the row as it was for
    // the next. Only the display text column accepts typing; the others are restricted to their
    // lists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        QComboBox* combo = openEditor(c.col);
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo->isEditable(), c.col == ColName);
        QTest::keyClick(combo, Qt::Key_Escape);
        settle();
    }
    // These columns have no editor at all, so opening one gives null.
    for (int col : {ColNumber, ColCode, ColFolder, ColMp3Name}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(openEditor(col), nullptr);
    }
}

// A learned single key outside "1".."9" stands first in the key editor: shown as the current
// item, kept when the editor closes without a pick, and replaced only by a pick.
TEST_F(GridEditor, AHexadecimalKeyStandsFirstAndStaysUnlessAnotherIsPicked) {
    // The stored key moves from "1" to "C", so the "1" expected at the end can come only from the
    // pick.
    GridRow g = ws->table.row(0);
    g.key = QStringLiteral("C");
    ws->table.replaceRow(0, g);
    for (Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(end);
        QComboBox* combo = openEditor(ColKey);
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items, QStringList{"C"} + CorrespondenceTable::keyItems());
        EXPECT_EQ(combo->currentText(), QStringLiteral("C"));
        QTest::keyClick(combo, end);
        settle();
        EXPECT_FALSE(editorOpen(ColKey));
        EXPECT_EQ(cell(ColKey), QStringLiteral("C"));
    }
    // "C" is item 0 and the regular keys follow it, so one step down lands on "1".
    QComboBox* combo = openEditor(ColKey);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);  // C -> 1
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(cell(ColKey), QStringLiteral("1"));
}

// The two effects of a pick come at different times: the cells from ColName to ColCancel5 are
// emptied on the key press, while the type cell keeps its old value until Return accepts it. Code
// and key survive both.
TEST_F(GridEditor, PickingAnotherTypeEmptiesTheRowAtOnce) {
    QComboBox* combo = openEditor(ColType);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);  // 呼叫 -> 取消自身, the editor still open
    EXPECT_TRUE(editorOpen(ColType));
    EXPECT_EQ(cell(ColType), kTypeCall);
    for (int col = ColName; col <= ColCancel5; ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(cell(col).isEmpty());
    }
    EXPECT_EQ(cell(ColCode), QStringLiteral("A1B2C"));
    EXPECT_EQ(cell(ColKey), QStringLiteral("1"));

    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(cell(ColType), kTypeCancelOwn);
}

// The step down already empties the row, and stepping back up does not restore it. The type ends
// as it began, yet the name is gone.
TEST_F(GridEditor, PickingCallChangesNothingElse) {
    QComboBox* combo = openEditor(ColType);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);  // back to 呼叫: the emptied cells stay empty
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(cell(ColType), kTypeCall);
    EXPECT_TRUE(cell(ColName).isEmpty());
}

TEST_F(GridEditor, ArrowKeysInTheOpenListPickAndEscapeKeepsTheOldType) {
    QComboBox* combo = openEditor(ColType);
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }));
    // Keys go to the list's view here, not to the combo. Two steps lead from 呼叫 past 取消自身 to 取消其他,
    // and the cells are found empty before anything has been accepted.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);  // 取消其他
    for (int col = ColName; col <= ColCancel5; ++col) EXPECT_TRUE(cell(col).isEmpty());
    QTest::keyClick(combo->view(), Qt::Key_Escape);  // closes the list
    QTest::keyClick(combo, Qt::Key_Escape);          // ends the edit without acceptance
    settle();
    EXPECT_FALSE(editorOpen(ColType));
    EXPECT_EQ(cell(ColType), kTypeCall);
}

// The counterpart to the type column: a new display mode is stored alone, and the name and cancel
// cells of the row stay filled.
TEST_F(GridEditor, PicksInOtherColumnsEmptyNothing) {
    QComboBox* combo = openEditor(ColDisplay);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);  // 闪烁
    QTest::keyClick(combo, Qt::Key_Return);
    settle();
    EXPECT_EQ(cell(ColDisplay), QStringLiteral("闪烁"));
    EXPECT_EQ(cell(ColName), QStringLiteral("AB"));
    EXPECT_EQ(cell(ColCancel1), QStringLiteral("ZZ"));
}

}  // namespace
}  // namespace zarvo::test

/*
 * Checks what happens to grid edits that are not yet stored when something is about to replace or
 * reload the grid. The fixture loads three stored rows; the tests edit cells, run an operation
 * with a scripted answer and then compare the grid, the voice slots and the store. Operations that
 * leave the file must ask first, while those that reload the same file must carry the edits over
 * without storing them. The slots belong to one row at a time, so a row is selected before
 * GridClicked is called.
 */
#include "operations/UnstoredEdits.h"

#include "operations/BackupUpload.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ConfigFiles.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/RowClick.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QFile>

#include <functional>
#include <optional>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kCall = QStringLiteral("呼叫");
const QString kFile = QStringLiteral("f");

// File f: caller AAAAA with keys 1 and 2, caller BBBBB with key 1. AAAAA 1 and BBBBB 1 have
// stored voices.
class UnstoredEditsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        // The file is opened before the rows are built, because row() copies the current file name
        // into each of them. The rows in turn must be stored before openFile loads the grid.
        ws->file.open(kFile, CurrentFile::Lock::None);
        RelationRow a1 = row(QStringLiteral("AAAAA"), QStringLiteral("1"), kCall);
        a1.noticeVoice = mp3(QStringLiteral("a1-notice.mp3"));
        a1.voices[0] = mp3(QStringLiteral("a1-one.mp3"));
        RelationRow a2 = row(QStringLiteral("AAAAA"), QStringLiteral("2"), kCall);
        RelationRow b1 = row(QStringLiteral("BBBBB"), QStringLiteral("1"), kCall);
        b1.noticeVoice = mp3(QStringLiteral("b1-notice.mp3"));
        for (const RelationRow& r : {a1, a2, b1}) ASSERT_TRUE(ws->store.InsertRow(r));
        openFile(kFile);
        ASSERT_EQ(ws->table.rows(), 3);
        prompter.shown.clear();
    }

    QString mp3(const QString& name) {
        return writeAll(dir.filePath(name), mp3WithTail(QByteArray(145, 'x')));
    }

    // Reads the store, not the grid, and always file f, so a test can still look up a row of f
    // after another file has become current.
    std::optional<RelationRow> stored(const QString& code, const QString& key) {
        return ws->store.SelectRow(code, key, kFile);
    }

    int rowOf(const QString& code, const QString& key) const {
        for (int r = 0; r < ws->table.rows(); ++r)
            if (ws->table.row(r).code == code && ws->table.row(r).key == key) return r;
        return -1;
    }
};

TEST_F(UnstoredEditsTest, TheQuestionNamesTheEditedRows) {
    // Rows count from 0 in the code and from 1 in the text. From a longer list the text names
    // eight rows and then gives the total.
    EXPECT_EQ(unstoredEditsQuestion({1, 4}),
              QStringLiteral("表格中第 2、5 行的修改尚未用“设置对应关系”保存。\n\n"
                             "是：先保存这些修改\n否：放弃这些修改\n取消：返回表格"));
    std::vector<int> many(12);
    for (int i = 0; i < 12; ++i) many[static_cast<size_t>(i)] = i;
    EXPECT_TRUE(unstoredEditsQuestion(many).startsWith(
        QStringLiteral("表格中第 1、2、3、4、5、6、7、8…行等共 12 行的修改")));
}

TEST_F(UnstoredEditsTest, WithoutEditsNothingIsAsked) {
    EXPECT_TRUE(SettleUnstoredEdits(*ws));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(UnstoredEditsTest, TheAnswerDecidesWhetherToStoreGoOnOrStop) {
    struct Case {
        MsgResult answer;
        bool goOn;
        bool stored;
    };
    // Yes must stay last: it changes the names in the store, and the passes before it expect them
    // to be still empty.
    const Case cases[] = {
        {MsgResult::Cancel, false, false},
        {MsgResult::No, true, false},
        {MsgResult::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        openFile(kFile);
        // Row 2 is edited before row 0, and the selected row is neither of them. The question must
        // still list the rows in ascending order, as {0, 2}.
        ws->table.setName(2, QStringLiteral("XY"));
        ws->table.setName(0, QStringLiteral("A"));
        ws->table.setSelectedRow(1);
        prompter.shown.clear();
        prompter.answers = {c.answer};

        EXPECT_EQ(SettleUnstoredEdits(*ws), c.goOn);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, unstoredEditsQuestion({0, 2}));
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Zarvo"));
        EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoCancel);
        // A short name comes back in lower case, padded on the left to four characters: XY is
        // stored as two blanks and xy.
        EXPECT_EQ(stored(QStringLiteral("BBBBB"), QStringLiteral("1"))->name,
                  c.stored ? QStringLiteral("  xy") : QString());
        EXPECT_EQ(stored(QStringLiteral("AAAAA"), QStringLiteral("1"))->name,
                  c.stored ? QStringLiteral("   a") : QString());
        // What is not stored stays in the grid for whatever follows to throw away.
        EXPECT_EQ(ws->table.hasEditedRows(), !c.stored);
    }
}

// The slots hold the voices of one row only, so they may be used for the selected row alone.
// Taking them for the other edited rows would overwrite the voices stored there.
TEST_F(UnstoredEditsTest, StoringTakesTheSlotsForTheSelectedRowAndStoredVoicesForTheOthers) {
    const QString chosen = mp3(QStringLiteral("chosen.mp3"));
    ws->table.setSelectedRow(1);
    // The click brings the slots to row 1, AAAAA 2, which has no stored voices; only then is a
    // notice voice chosen for it.
    GridClicked(*ws);
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, chosen);
    ws->table.setName(1, QStringLiteral("S"));
    ws->table.setName(0, QStringLiteral("A"));
    ws->table.setName(2, QStringLiteral("B"));

    ASSERT_TRUE(StoreEditedRows(*ws));
    EXPECT_FALSE(ws->table.hasEditedRows());
    const RelationRow a1 = *stored(QStringLiteral("AAAAA"), QStringLiteral("1"));
    const RelationRow a2 = *stored(QStringLiteral("AAAAA"), QStringLiteral("2"));
    const RelationRow b1 = *stored(QStringLiteral("BBBBB"), QStringLiteral("1"));
    EXPECT_EQ(a2.name, QStringLiteral("   s"));
    EXPECT_EQ(a2.noticeVoice, chosen);
    EXPECT_EQ(a1.name, QStringLiteral("   a"));
    EXPECT_EQ(a1.noticeVoice, dir.filePath(QStringLiteral("a1-notice.mp3")));
    EXPECT_EQ(a1.voices[0], dir.filePath(QStringLiteral("a1-one.mp3")));
    EXPECT_EQ(b1.name, QStringLiteral("   b"));
    EXPECT_EQ(b1.noticeVoice, dir.filePath(QStringLiteral("b1-notice.mp3")));
    EXPECT_TRUE(b1.voices[0].isEmpty());
}

TEST_F(UnstoredEditsTest, NewOpenAndUploadAskBeforeTheGridGoes) {
    ws->store.InsertLearnedKey(QStringLiteral("CCCCC"), QStringLiteral("1"), QStringLiteral("g"));
    struct Case {
        const char* what;
        std::function<bool()> run;
        QString name;
    };
    const Case cases[] = {
        {"new", [this] { return NewFile(*ws, QStringLiteral("h")); }, QStringLiteral("h")},
        {"open", [this] { return OpenFile(*ws, QStringLiteral("g")); }, QStringLiteral("g")},
        {"upload", [this] { return UploadBackup(*ws, QStringLiteral("u")); }, QStringLiteral("u")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws->file.open(kFile, CurrentFile::Lock::None);
        openFile(kFile);
        ws->table.setType(2, QStringLiteral("取消自身"));
        const size_t written = host->written().size();

        // Cancel: the file, the grid and its edit stay; nothing reaches the host.
        prompter.shown.clear();
        prompter.answers = {MsgResult::Cancel};
        EXPECT_FALSE(c.run());
        ASSERT_FALSE(prompter.shown.empty());
        // The question about the edits must come first, before any other prompt of the operation.
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(ws->currentName(), kFile);
        EXPECT_EQ(ws->table.cell(2, ColType), QStringLiteral("取消自身"));
        EXPECT_EQ(host->written().size(), written);

        // Yes: the edit is stored before the file changes.
        prompter.shown.clear();
        prompter.answers = {MsgResult::Yes};
        // The result of the operation itself is not compared here; what counts is that the current
        // name changed and that the edit is found in f.
        c.run();
        EXPECT_EQ(ws->currentName(), c.name);
        EXPECT_EQ(stored(QStringLiteral("BBBBB"), QStringLiteral("1"))->type,
                  QStringLiteral("取消自身"));
        // Puts the type back to 呼叫. With the changed type left in the store, the next pass would
        // find it there even if its own edit were never saved. row() fills in the current name, by
        // now h, g or u, so the file name is set back to f.
        RelationRow back = row(QStringLiteral("BBBBB"), QStringLiteral("1"), kCall);
        back.fileName = kFile;
        ASSERT_TRUE(ws->store.UpdateRow(back.code, back.key, kFile, back));
    }
}

TEST_F(UnstoredEditsTest, ReloadsAfterLearnSetAndDeleteKeepTheEditsOfTheRowsStillThere) {
    struct Case {
        const char* what;
        std::function<bool()> run;
        // Three rows and the learned one make 4, setting keeps 3, and deleting AAAAA takes two
        // rows away and leaves 1.
        int rowsAfter;
    };
    // Delete stays last because it removes AAAAA from the store, which the other two cases need.
    const Case cases[] = {
        {"learn",
         [this] {
             host->queueKeyPress(QStringLiteral("CCCCC1"));
             ws->keyCountText = QStringLiteral("1");
             return LearnCaller(*ws) == 1;
         },
         4},
        {"set",
         [this] {
             ws->table.setSelectedRow(0);
             GridClicked(*ws);
             return SetCorrespondence(*ws, 0);
         },
         3},
        {"delete", [this] { return DeleteCaller(*ws, 0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFile(kFile);
        ws->table.setName(0, QStringLiteral("A"));
        ws->table.setName(2, QStringLiteral("XY"));
        ws->table.setCancel(2, 1, QStringLiteral("A"));
        const GridRow edited = ws->table.row(2);
        prompter.answers = {MsgResult::Ok};

        ASSERT_TRUE(c.run());
        ASSERT_EQ(ws->table.rows(), c.rowsAfter);
        const int b1 = rowOf(QStringLiteral("BBBBB"), QStringLiteral("1"));
        ASSERT_GE(b1, 0);
        GridRow expected = edited;
        // The marker may change with the reload, so it is taken from the new row; the rest must
        // match.
        expected.marker = ws->table.row(b1).marker;
        EXPECT_EQ(ws->table.row(b1), expected);
        ASSERT_FALSE(ws->table.editedRows().empty());
        // Only the last entry is compared, since the edit of row 0 can remain as well. BBBBB 1 is
        // row 2 after learning and setting, and row 0 after deleting.
        EXPECT_EQ(ws->table.editedRows().back(), b1);
        // Nothing of the kept edit reached the store.
        EXPECT_TRUE(stored(QStringLiteral("BBBBB"), QStringLiteral("1"))->name.isEmpty());
        ws->store.DeleteCaller(QStringLiteral("CCCCC"), kFile);
    }
}

TEST_F(UnstoredEditsTest, TheStoredRowIsNoLongerAnEditAfterSet) {
    ws->table.setName(0, QStringLiteral("A"));
    ws->table.setName(2, QStringLiteral("XY"));
    ASSERT_TRUE(SetCorrespondence(*ws, 0));
    EXPECT_EQ(ws->table.editedRows(), std::vector<int>{2});
    EXPECT_EQ(ws->table.cell(0, ColName), QStringLiteral("   a"));
}

TEST_F(UnstoredEditsTest, AfterAReloadTheSlotsShowTheVoicesOfTheRowThenSelected) {
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"learn",
         [this] {
             // The learned key goes last and is selected: it has no voices.
             host->queueKeyPress(QStringLiteral("CCCCC1"));
             ws->keyCountText = QStringLiteral("1");
             return LearnCaller(*ws) == 1;
         }},
        {"set", [this] { return SetCorrespondence(*ws, 1); }},
        {"delete", [this] { return DeleteCaller(*ws, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFile(kFile);
        // Voices chosen for row 0 after clicking it.
        ws->table.setSelectedRow(0);
        GridClicked(*ws);
        ASSERT_EQ(ws->voiceSlots.caption(0), dir.filePath(QStringLiteral("a1-one.mp3")));
        // Row 1 is selected without a click, so the slots still hold the voices of row 0 and now a
        // fourth one too. Slots left alone by the reload would fail the comparison below.
        ws->table.setSelectedRow(1);
        ws->voiceSlots.setCaption(3, mp3(QStringLiteral("four.mp3")));
        prompter.answers = {MsgResult::Ok};

        ASSERT_TRUE(c.run());
        const int selected = ws->table.selectedRow();
        // That is row 3 after learning, row 2 after setting and row 0 after deleting.
        ASSERT_EQ(selected, ws->table.rows() - 1);
        const std::optional<RelationRow> shown =
            stored(ws->table.row(selected).code, ws->table.row(selected).key);
        // Write order puts the notice voice first, so voices[0] is at index 1 here. Captions count
        // differently: caption 0 is voices[0].
        QStringList expected(VoiceSlots::kCount, QString());
        if (shown) {
            expected[0] = shown->noticeVoice;
            for (int v = 0; v < 8; ++v) expected[v + 1] = shown->voices[static_cast<size_t>(v)];
        }
        EXPECT_EQ(ws->voiceSlots.inWriteOrder(), expected);
        EXPECT_EQ(ws->voiceSlots.row(), selected);
        ws->store.DeleteCaller(QStringLiteral("CCCCC"), kFile);
    }
}

// A click fills the slots only when it comes with a change of row. Refilling on each click would
// wipe a voice that is chosen but not yet stored.
TEST_F(UnstoredEditsTest, AClickWithinTheSelectedRowKeepsTheVoicesJustChosen) {
    ws->table.setSelectedRow(0);
    GridClicked(*ws);
    const QString chosen = mp3(QStringLiteral("chosen.mp3"));
    ws->voiceSlots.setCaption(5, chosen);
    // A second click on the row, to edit its type, and a click after 重置语音文件.
    GridClicked(*ws);
    EXPECT_EQ(ws->voiceSlots.caption(5), chosen);
    EXPECT_EQ(ws->voiceSlots.caption(0), dir.filePath(QStringLiteral("a1-one.mp3")));
    // Emptied slots are a choice as well: the next click on the same row must not bring the stored
    // voices back.
    ws->voiceSlots.clear();
    GridClicked(*ws);
    EXPECT_FALSE(ws->voiceSlots.anyFilled());

    // Another row shows its own voices, and back again the stored ones.
    ws->table.setSelectedRow(2);
    GridClicked(*ws);
    EXPECT_EQ(ws->voiceSlots.caption(VoiceSlots::kNotice),
              dir.filePath(QStringLiteral("b1-notice.mp3")));
    ws->table.setSelectedRow(0);
    GridClicked(*ws);
    EXPECT_EQ(ws->voiceSlots.caption(0), dir.filePath(QStringLiteral("a1-one.mp3")));
    EXPECT_TRUE(ws->voiceSlots.caption(5).isEmpty());

    // A click beside the rows empties the slots.
    ws->table.setSelectedRow(-1);
    GridClicked(*ws);
    EXPECT_FALSE(ws->voiceSlots.anyFilled());
}

}  // namespace

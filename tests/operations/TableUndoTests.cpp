#include "operations/ConfigFiles.h"
#include "operations/TableChangeCommands.h"
#include "operations/UnstoredEdits.h"
#include "operations/WorkspaceFixture.h"
#include "support/Mp3Bytes.h"

#include "common/KeyTypes.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <ostream>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kCall = QStringLiteral("呼叫");

class TableUndoTest : public WorkspaceFixture {
protected:
    std::vector<StoredRecord> records(const QString& file = QStringLiteral("f")) {
        const auto r = ws->store.SelectFileRecords(file);
        EXPECT_TRUE(r.has_value());
        return r.value_or(std::vector<StoredRecord>{});
    }

    // Two callers in file f, their keys interleaved in table order, learned rows with their
    // NULL columns beside a stored call row with a voice file; and one row of file g.
    void twoCallers() {
        ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
        ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"), "f");
        ws->store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("1"), "f");
        RelationRow r = row(QStringLiteral("0A3F7"), QStringLiteral("2"), kCall);
        r.name = QStringLiteral("  A1");
        r.display = QStringLiteral("0");
        r.folder = QStringLiteral("VAVOR_00");
        r.mp3Name = QStringLiteral("002.mp3");
        r.voices[0] = QStringLiteral("/nowhere/v.mp3");
        ws->store.InsertRow(r);
        ws->store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("2"), "f");
        ws->store.InsertLearnedKey(QStringLiteral("22222"), QStringLiteral("1"), "g");
        writeAll(voicePath(QStringLiteral("002.mp3")), "old voice");
        openFile(QStringLiteral("f"));
    }

    QString voicePath(const QString& name) const {
        return dir.filePath(QStringLiteral("f/VAVOR_00/") + name);
    }
    // An MP3 file of size bytes (at least 255).
    QString slotFile(const QString& name, int size) {
        return writeAll(dir.filePath(name), mp3WithTail(QByteArray(size - 255, 'x')));
    }
    // Every file of the voice folder, the kept ones of the undo stack included.
    QStringList voiceFolder() const {
        return QDir(dir.filePath(QStringLiteral("f/VAVOR_00")))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList keptFiles() const { return voiceFolder().filter(QStringLiteral(".undo-")); }

    QStringList grid() const {
        QStringList out;
        for (int r = 0; r < ws->table.rows(); ++r) {
            out << ws->table.cell(r, ColCode) + QLatin1Char('/') + ws->table.cell(r, ColKey) +
                       QLatin1Char('/') + ws->table.cell(r, ColType) + QLatin1Char('/') +
                       ws->table.cell(r, ColName);
        }
        return out;
    }

    void setVoiceOnRow(int r, const QString& slot) {
        ws->table.setSelectedRow(r);
        ws->table.setType(r, kCall);
        ws->voiceSlots.setCaption(0, slot);
    }
};

struct UndoCase {
    const char* name;
    const char* undoText;
    // Changes file f of twoCallers() through its command.
    std::function<void(ScriptedPrompter&, Workspace&, EmulatedHost&)> change;
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

class EachKindOfChange : public TableUndoTest, public ::testing::WithParamInterface<UndoCase> {};

// Undo puts every record of the file back exactly (id, so table order, and NULL columns), the
// grid shows it, and redo gives the very records the change had made; file g is never touched.
TEST_P(EachKindOfChange, UndoRestoresTheRecordsExactlyAndRedoMakesTheChangeAgain) {
    twoCallers();
    const std::vector<StoredRecord> before = records();
    const std::vector<StoredRecord> otherFile = records(QStringLiteral("g"));
    const QStringList gridBefore = grid();

    GetParam().change(prompter, *ws, *host);
    const std::vector<StoredRecord> after = records();
    const QStringList gridAfter = grid();
    ASSERT_NE(after, before);
    ASSERT_EQ(ws->undoStack.count(), 1);
    EXPECT_EQ(ws->undoStack.undoText(), QString::fromUtf8(GetParam().undoText));

    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(records(), before);
    EXPECT_EQ(grid(), gridBefore);
    EXPECT_FALSE(ws->undoStack.canUndo());
    EXPECT_FALSE(UndoTableChange(*ws));

    ASSERT_TRUE(RedoTableChange(*ws));
    EXPECT_EQ(records(), after);
    EXPECT_EQ(grid(), gridAfter);
    EXPECT_FALSE(RedoTableChange(*ws));

    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(records(), before);
    EXPECT_EQ(records(QStringLiteral("g")), otherFile);
    // The voice file of the stored row was never rebuilt.
    EXPECT_EQ(readAllOrNone(voicePath(QStringLiteral("002.mp3"))), QByteArray("old voice"));
}

INSTANTIATE_TEST_SUITE_P(
    TableUndo, EachKindOfChange,
    ::testing::Values(UndoCase{"SetCorrespondence", "设置对应关系",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost&) {
                                   // A learned row (NULL columns) becomes a named call row.
                                   ws.table.setType(1, kCall);
                                   ws.table.setName(1, QStringLiteral("B2"));
                                   ws.voiceSlots.clear();
                                   ASSERT_TRUE(SetCorrespondenceCommand::run(ws, 1));
                               }},
                      UndoCase{"SetSelectedRows", "设置所选行 (2 行)",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost&) {
                                   // The step's name counts the rows it set.
                                   RowsEdit edit;
                                   edit.type = QStringLiteral("取消自身");
                                   ASSERT_TRUE(SetSelectedRowsCommand::run(ws, {0, 1}, edit));
                               }},
                      UndoCase{"StoreEditedRows", "保存表格中的修改",
                               [](ScriptedPrompter& prompter, Workspace& ws, EmulatedHost&) {
                                   // Asked before the grid is thrown away, the user stores two
                                   // edited rows.
                                   ws.table.setType(1, kCall);
                                   ws.table.setName(1, QStringLiteral("B2"));
                                   ws.table.setName(2, QStringLiteral("A9"));
                                   ws.voiceSlots.clear();
                                   prompter.answers = {MsgResult::Yes};
                                   ASSERT_TRUE(SettleUnstoredEdits(ws));
                                   ASSERT_FALSE(ws.table.hasEditedRows());
                               }},
                      UndoCase{"LearnCaller", "获取特征码",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost& host) {
                                   // Key 1 of 0A3F7 is registered; keys 2 and 3 are new.
                                   host.queueKeyPress(QStringLiteral("0A3F71"));
                                   ws.keyCountText = QStringLiteral("3");
                                   ASSERT_EQ(LearnCallerCommand::run(ws), 1);
                               }},
                      UndoCase{"DeleteCaller", "删除选中呼叫器",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost&) {
                                   // 0A3F7's keys lie before and between 11111's.
                                   ASSERT_TRUE(DeleteCallerCommand::run(ws, 0));
                               }},
                      UndoCase{"DeleteAllCallers", "删除全部呼叫器",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost&) {
                                   ASSERT_TRUE(DeleteAllCallersCommand::run(ws));
                               }},
                      UndoCase{"ContinuousLearning", "连续登记呼叫器",
                               [](ScriptedPrompter&, Workspace& ws, EmulatedHost& host) {
                                   ContinuousLearnOptions o;
                                   o.keyCountText = QStringLiteral("2");
                                   o.firstName = QStringLiteral("C01");
                                   o.maxCallers = 2;
                                   host.queueKeyPress(QStringLiteral("0C0001"));
                                   host.queueKeyPress(QStringLiteral("0D0001"));
                                   const ContinuousLearnResult r =
                                       ContinuousLearnCommand::run(ws, o);
                                   ASSERT_EQ(r.callers, 2);
                               }}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// A voice file that 设置对应关系 rebuilt comes back on undo and goes again on redo; the one not
// in place waits beside it until the stack drops the step.
TEST_F(TableUndoTest, SetCorrespondencePutsTheReplacedVoiceFileBack) {
    twoCallers();
    const QString voice = voicePath(QStringLiteral("002.mp3"));
    setVoiceOnRow(2, slotFile(QStringLiteral("v1.mp3"), 1000));
    ASSERT_TRUE(SetCorrespondenceCommand::run(*ws, 2));
    const QByteArray built = readAllOrNone(voice);
    ASSERT_EQ(built.size(), 745);
    EXPECT_EQ(keptFiles().size(), 1);

    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(readAllOrNone(voice), QByteArray("old voice"));
    EXPECT_EQ(ws->store.SelectRow("0A3F7", "2", "f")->voices[0], QStringLiteral("/nowhere/v.mp3"));
    ASSERT_TRUE(RedoTableChange(*ws));
    EXPECT_EQ(readAllOrNone(voice), built);
    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(readAllOrNone(voice), QByteArray("old voice"));

    // A new step drops the undone one, and with it the built file kept for its redo.
    ws->table.setName(3, QStringLiteral("X"));
    ws->table.setType(3, kCall);
    ws->voiceSlots.clear();
    ASSERT_TRUE(SetCorrespondenceCommand::run(*ws, 3));
    EXPECT_EQ(ws->undoStack.count(), 1);
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(voiceFolder(), QStringList{QStringLiteral("002.mp3")});
}

// 设置对应关系 on one row records that row alone; its undo puts back that row and its voice
// file, and every other row stays as it is by then, also one changed after the step.
TEST_F(TableUndoTest, UndoOfAOneRowSetRestoresThatRowAndItsVoiceFileAlone) {
    twoCallers();
    const std::vector<StoredRecord> before = records();
    const QString voice = voicePath(QStringLiteral("002.mp3"));
    setVoiceOnRow(2, slotFile(QStringLiteral("v1.mp3"), 1000));
    ASSERT_TRUE(SetCorrespondenceCommand::run(*ws, 2));
    ASSERT_EQ(ws->undoStack.count(), 1);
    const auto* step = static_cast<const TableChangeCommand*>(ws->undoStack.command(0));
    ASSERT_EQ(step->change().removed().size(), 1u);
    ASSERT_EQ(step->change().added().size(), 1u);
    EXPECT_EQ(step->change().removed()[0], before[2]);
    EXPECT_EQ(step->change().added()[0].id, before[2].id);
    ASSERT_NE(readAllOrNone(voice), QByteArray("old voice"));

    // Another row changes in the store after the step.
    std::optional<RelationRow> other = ws->store.SelectRow("11111", "1", "f");
    ASSERT_TRUE(other.has_value());
    other->type = kCall;
    other->name = QStringLiteral("B7");
    ASSERT_TRUE(ws->store.UpdateRow("11111", "1", "f", *other));
    const std::vector<StoredRecord> otherRows = records();

    ASSERT_TRUE(UndoTableChange(*ws));
    std::vector<StoredRecord> expected = otherRows;
    expected[2] = before[2];
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(readAllOrNone(voice), QByteArray("old voice"));
    EXPECT_EQ(voiceFolder().filter(QStringLiteral(".undo-"), Qt::CaseSensitive).size(), 1);
    EXPECT_EQ(ws->table.cell(1, ColName), QStringLiteral("B7"));
    EXPECT_EQ(records(QStringLiteral("g")).size(), 1u);
}

TEST_F(TableUndoTest, AVoiceFileThatDidNotExistIsRemovedByUndo) {
    twoCallers();
    setVoiceOnRow(3, slotFile(QStringLiteral("v1.mp3"), 600));
    ASSERT_TRUE(SetCorrespondenceCommand::run(*ws, 3));
    const QString mp3 = ws->store.SelectRow("11111", "2", "f")->mp3Name;
    ASSERT_FALSE(mp3.isEmpty());
    const QString voice = voicePath(mp3);
    ASSERT_TRUE(QFile::exists(voice));

    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_FALSE(QFile::exists(voice));
    EXPECT_TRUE(ws->store.SelectRow("11111", "2", "f")->mp3Name.isEmpty());
    ASSERT_TRUE(RedoTableChange(*ws));
    EXPECT_EQ(QFileInfo(voice).size(), 345);
}

// Opening another file empties the stack, and the kept voice files go with its steps.
TEST_F(TableUndoTest, OpeningAnotherFileEmptiesTheStack) {
    twoCallers();
    setVoiceOnRow(2, slotFile(QStringLiteral("v1.mp3"), 1000));
    ASSERT_TRUE(SetCorrespondenceCommand::run(*ws, 2));
    ASSERT_TRUE(DeleteCallerCommand::run(*ws, 0));
    ASSERT_EQ(ws->undoStack.count(), 2);
    ASSERT_EQ(keptFiles().size(), 1);

    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("g")));
    EXPECT_EQ(ws->undoStack.count(), 0);
    EXPECT_FALSE(UndoTableChange(*ws));
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(records().size(), 2u);  // file f keeps what was done to it
}

// A refused undo changes nothing and leaves the step to be undone again.
TEST_F(TableUndoTest, AnUndoTheStoreRefusesKeepsTheStep) {
    twoCallers();
    ASSERT_TRUE(DeleteAllCallersCommand::run(*ws));
    ws->store.close();
    prompter.shown.clear();
    EXPECT_FALSE(UndoTableChange(*ws));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("数据库写入失败")));
    EXPECT_TRUE(ws->undoStack.canUndo());
    EXPECT_FALSE(ws->undoStack.canRedo());

    ASSERT_TRUE(ws->OpenStore());
    EXPECT_TRUE(records().empty());
    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(records().size(), 4u);
    EXPECT_EQ(ws->table.rows(), 4);
}

// Nothing stored, nothing to undo: a cancelled deletion and a refused 设置对应关系 push no step.
TEST_F(TableUndoTest, AChangeThatDidNotHappenPushesNoStep) {
    twoCallers();
    prompter.answers = {MsgResult::Cancel};
    EXPECT_FALSE(DeleteAllCallersCommand::run(*ws));
    setVoiceOnRow(2, slotFile(QStringLiteral("v1.mp3"), 1000));
    ws->store.close();
    EXPECT_FALSE(SetCorrespondenceCommand::run(*ws, 2));
    EXPECT_EQ(ws->undoStack.count(), 0);
    EXPECT_EQ(readAllOrNone(voicePath(QStringLiteral("002.mp3"))), QByteArray("old voice"));
    EXPECT_TRUE(keptFiles().isEmpty());
}

// The grid's unstored edits survive an undo, as they survive every reload.
TEST_F(TableUndoTest, UndoKeepsTheGridsUnstoredEdits) {
    twoCallers();
    ASSERT_TRUE(DeleteCallerCommand::run(*ws, 1));  // 11111
    ASSERT_TRUE(ws->table.setName(0, QStringLiteral("Z9")));
    ASSERT_TRUE(UndoTableChange(*ws));
    EXPECT_EQ(ws->table.rows(), 4);
    EXPECT_EQ(ws->table.cell(0, ColName), QStringLiteral("Z9"));
    EXPECT_TRUE(ws->table.hasEditedRows());
}

}  // namespace

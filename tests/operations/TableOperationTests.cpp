/*
 * Runs table loading, learning, setting and deleting against a workspace with an emulated host, a
 * recording prompter and a virtual clock. Most tests put rows into the store, load them into the
 * grid, run one operation and then compare grid, store, voice files and message boxes. The grid
 * and the store are separate states: an edit lives in the grid until SetCorrespondence stores it,
 * and a load replaces it with what is stored. LoadTable may read only the first rows when
 * readSteps sets limits, and RunTableReadStep then brings in the rest. Successful learning and
 * setting end in a reload that selects the last row, so tests select their row again before the
 * next operation.
 */
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ConfigFiles.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/RowClick.h"
#include "operations/WorkspaceFixture.h"

#include "support/Files.h"
#include "support/Mp3Bytes.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kCall = QStringLiteral("呼叫");

class LoadTableTest : public WorkspaceFixture {};

// The cancel list holds the non-empty names in row order and then one empty item. The display list
// holds the same names but closes with the name of the last row, whatever that is.
TEST_F(LoadTableTest, NameListsKeepOrderAndCloseWithEmptyAndLastName) {
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    for (const char* name : {"A", "", "C"}) {
        // The key comes from the row count of the previous load, giving 1, 2, 3. Without the
        // LoadTable at the end of each pass the count would stay 0 and the three rows would share
        // code and key.
        RelationRow r = row(QStringLiteral("0A3F7"), QString::number(ws->table.rows() + 1), kCall);
        r.name = QString::fromLatin1(name);
        ws->store.InsertRow(r);
        LoadTable(*ws);
    }
    EXPECT_EQ(ws->table.cancelItems(), (QStringList{"A", "C", ""}));
    // The second "C" is the closing item, the last row's name, and not a duplicate in the list.
    EXPECT_EQ(ws->table.displayTextItems(), (QStringList{"A", "C", "C"}));

    // This row gets no name, so the closing display item turns from "C" to empty while "A" and "C"
    // stay.
    RelationRow last = row(QStringLiteral("0A3F7"), QStringLiteral("9"), kCall);
    ws->store.InsertRow(last);
    LoadTable(*ws);
    EXPECT_EQ(ws->table.displayTextItems(), (QStringList{"A", "C", ""}));
}

// The marker alternates between 0 and 1 whenever the code differs from the row above, so
// neighbouring callers can be told apart. Three rows of A, two of B and one of C give 0 0 0, 1 1,
// 0.
TEST_F(LoadTableTest, MarkersFlipPerCallerAndLastRowIsSelected) {
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    const QStringList codes = {"AAAAA", "AAAAA", "AAAAA", "BBBBB", "BBBBB", "CCCCC"};
    for (int i = 0; i < codes.size(); ++i)
        ws->store.InsertLearnedKey(codes[i], QString::number(i), "f");
    openFile(QStringLiteral("f"));
    std::vector<int> markers;
    for (int r = 0; r < ws->table.rows(); ++r) markers.push_back(ws->table.marker(r));
    EXPECT_EQ(markers, (std::vector<int>{0, 0, 0, 1, 1, 0}));
    // The shown numbers count from 1 through the whole file and do not restart per caller; row
    // indexes such as selectedRow count from 0, so number 6 is index 5.
    EXPECT_EQ(column(ColNumber), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(ws->table.selectedRow(), 5);
}

// What the table shows: each row's code, name and marker, the selection.
struct TableSnapshot {
    QStringList codes, names;
    std::vector<int> markers;
    // -1 is also what the table reports while no row is selected.
    int selected = -1;
    // Compares codes, names, markers and selection together, so one EXPECT_EQ covers the whole
    // visible state.
    bool operator==(const TableSnapshot&) const = default;
};

// Copies the cells by value, so a snapshot taken before a later load or step still holds the old
// state for comparison.
TableSnapshot snapshot(const CorrespondenceTable& table) {
    TableSnapshot v;
    for (int r = 0; r < table.rows(); ++r) {
        v.codes << table.cell(r, ColCode);
        v.names << table.cell(r, ColName);
        v.markers.push_back(table.marker(r));
    }
    v.selected = table.selectedRow();
    return v;
}

// Stores a file once, reads it whole for reference and then reads it again in steps; the tests
// compare the two results.
class TableReadInSteps : public LoadTableTest {
protected:
    // Groups of two, three and one rows across the steps' borders; an empty code first, which
    // starts no group.
    const QStringList codes = {"",      "AAAAA", "AAAAA", "BBBBB", "BBBBB", "BBBBB",
                               "CCCCC", "AAAAA", "AAAAA", "DDDDD", "DDDDD", "EEEEE"};

    // Leaves the file open under the given name. The ASSERTs return from this helper only, so a
    // test goes on after a failed one and has to notice by its own checks.
    void storeFile(const QString& name, const QStringList& fileCodes) {
        ws->file.open(name, CurrentFile::Lock::None);
        ASSERT_TRUE(ws->store.beginTransaction());
        for (int i = 0; i < fileCodes.size(); ++i) {
            // Keys run 1 to 9 and start again, which keeps each code and key pair unique although
            // codes return later. AAAAA at indexes 1, 2, 7 and 8 gets the keys 2, 3, 8 and 9.
            RelationRow r = row(fileCodes[i], QString::number(i % 9 + 1), kCall);
            // The name joins file and index, as in "f0" or "b2", so a row in the grid shows which
            // file it came from and at which place.
            r.name = QStringLiteral("%1%2").arg(name).arg(i);
            ASSERT_TRUE(ws->store.InsertRow(r));
        }
        ASSERT_TRUE(ws->store.commit());
    }
    // The file read whole, as the command line reads it.
    TableSnapshot readWhole() {
        // The caller's step limits are put back after the load, so the reference read does not
        // change how the test's own reads behave.
        const Workspace::ReadSteps steps = ws->readSteps;
        // Default limits make LoadTable read every row before it returns.
        ws->readSteps = {};
        LoadTable(*ws);
        ws->readSteps = steps;
        return snapshot(ws->table);
    }
};

// Each step adds the next rows at the end, whole (code, name, marker as the whole read gives
// them) and in order, the rows before untouched; the end of the read selects the last row and
// builds the editors' lists.
TEST_F(TableReadInSteps, TheRowsArriveWholeAndInOrder) {
    storeFile(QStringLiteral("f"), codes);
    const TableSnapshot whole = readWhole();
    ASSERT_EQ(whole.codes, codes);
    // Kept from the whole read, because the stepped load below builds these lists anew.
    const QStringList displayItems = ws->table.displayTextItems();

    // At most five rows a step; with 0 as the time value the row count alone ends a step here.
    ws->readSteps = {5, 0};
    std::vector<bool> changes;
    // Connected before LoadTable, since the read already starts inside that call. One true and one
    // false are expected for the whole read, not one pair per step.
    QObject::connect(ws.get(), &Workspace::tableReadChanged,
                     [&](bool reading) { changes.push_back(reading); });
    // LoadTable performs the first step itself, so five rows are there before RunTableReadStep is
    // called at all.
    LoadTable(*ws);
    std::vector<TableSnapshot> steps{snapshot(ws->table)};
    EXPECT_TRUE(ws->readingTable());
    while (RunTableReadStep(*ws)) steps.push_back(snapshot(ws->table));
    // RunTableReadStep returns false from the very step that finishes the read, so the loop body
    // does not record that state. The loop adds the snapshot with 10 rows, this line the one with
    // 12.
    steps.push_back(snapshot(ws->table));
    EXPECT_FALSE(ws->readingTable());

    ASSERT_EQ(steps.size(), 3u);  // 5, 10, then 12 rows with the end
    // Leaves out the last snapshot, which has a selection and is compared as a whole further down.
    for (size_t k = 0; k + 1 < steps.size(); ++k) {
        SCOPED_TRACE(k);
        // Rows expected after step k: 5 for k = 0 and 10 for k = 1, never more than the 12 in the
        // file.
        const int n = std::min(int(codes.size()), int(k + 1) * 5);
        EXPECT_EQ(steps[k].codes, whole.codes.mid(0, n));
        EXPECT_EQ(steps[k].names, whole.names.mid(0, n));
        EXPECT_EQ(steps[k].markers,
                  std::vector<int>(whole.markers.begin(), whole.markers.begin() + n));
        // The selection waits for the end of the read; a partly filled table has none.
        EXPECT_EQ(steps[k].selected, -1);
    }
    EXPECT_EQ(steps.back(), whole);
    EXPECT_EQ(ws->table.displayTextItems(), displayItems);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // A step asked for after the end returns false again instead of starting a new read.
    EXPECT_FALSE(RunTableReadStep(*ws));
}

// A command that needs every row is told the table is not whole while it is read, with how far
// the read is, and the user is told so; afterwards it may run.
TEST_F(TableReadInSteps, TheWholeTableIsRefusedWhileItIsRead) {
    storeFile(QStringLiteral("f"), codes);
    ws->readSteps = {4, 0};
    LoadTable(*ws);
    // The question itself shows the box when the answer is no, so each refused call costs one
    // prompt.
    EXPECT_FALSE(ws->wholeTableReady());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.texts().front().contains(QStringLiteral("读取")));
    while (RunTableReadStep(*ws)) {
    }
    EXPECT_TRUE(ws->wholeTableReady());
    // Still the one box from the refusal: asking a complete table shows nothing.
    EXPECT_EQ(prompter.shown.size(), 1u);
}

// A clock on which every look finds `step` ms gone since the last.
class TickingClock : public VirtualClock {
public:
    explicit TickingClock(qint64 step) : m_step(step) {}
    // Moves the time forward before reporting it, so the elapsed time depends only on how often
    // the code under test looks at the clock.
    qint64 nowMs() override {
        advance(m_step);
        return VirtualClock::nowMs();
    }

private:
    qint64 m_step;
};

// A step ends after the query (of 256 rows) that spent its time, however many rows it may read.
TEST_F(TableReadInSteps, AStepEndsWhenItsTimeIsSpent) {
    QStringList many;
    // Three rows per code, C0 to C199. Together with the nine keys of storeFile no code and key
    // pair repeats.
    for (int i = 0; i < 600; ++i) many << QStringLiteral("C%1").arg(i / 3);
    storeFile(QStringLiteral("f"), many);
    ws->file.close();
    TickingClock ticking(6);
    // The clock is handed over when a workspace is constructed, so a second workspace is needed to
    // use the ticking one. It works on the same directory and therefore finds the rows stored
    // above.
    Workspace stepped(Workspace::Ports{settings, prompter, log, ticking, files, player, *host},
                      dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(stepped.OpenStore());
    stepped.file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    // The row limit lies far above the 600 rows, so only the 10 ms can end the step. The second
    // query passes them, after 2 * 256 = 512 rows.
    stepped.readSteps = {100000, 10};
    LoadTable(stepped);
    // 6 ms after the first query, 12 after the second: the step ends there.
    EXPECT_EQ(stepped.table.rows(), 512);
    EXPECT_TRUE(stepped.readingTable());
    // The 88 rows left fit into one query, so this step reaches the end of the file and returns
    // false.
    EXPECT_FALSE(RunTableReadStep(stepped));
    EXPECT_EQ(stepped.table.rows(), 600);
    EXPECT_EQ(stepped.table.cell(599, ColCode), QStringLiteral("C199"));
}

// Rows the user edited stay edited while the later rows arrive, and the arriving rows are the
// file's as stored.
TEST_F(TableReadInSteps, AnEditStaysApartFromTheRowsArriving) {
    storeFile(QStringLiteral("f"), codes);
    // Taken before the edits, as the state the stored rows should still produce.
    const TableSnapshot whole = readWhole();
    ws->readSteps = {4, 0};
    LoadTable(*ws);
    // Rows 2 and 3 belong to the first step of four rows, so they are already in the grid and can
    // be edited while eight more are to come.
    ASSERT_TRUE(ws->table.setName(2, QStringLiteral("改")));
    // Takes the second mode the editor offers. The snapshot holds no display mode, so this edit
    // shows only in editedRows.
    ASSERT_TRUE(ws->table.setDisplayMode(3, ws->table.editorItems(ColDisplay).value(1)));
    while (RunTableReadStep(*ws)) {
    }
    EXPECT_EQ(ws->table.editedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(ws->table.cell(2, ColName), QStringLiteral("改"));
    TableSnapshot now = snapshot(ws->table);
    // Puts the stored name back into the copy, so the comparison proves that the edit changed
    // nothing else and that markers and selection came out as in a whole read.
    now.names[2] = whole.names[2];
    EXPECT_EQ(now, whole);
}

// Opening another file mid-read stops the read: only the new file's rows are in the table,
// and nothing of the first file comes after.
TEST_F(TableReadInSteps, OpeningAnotherFileMidReadLeavesOnlyTheNewFile) {
    storeFile(QStringLiteral("a"), codes);
    // Three rows, fewer than one step may read, with codes that do not occur in the first file.
    storeFile(QStringLiteral("b"), {"X1", "X1", "X2"});
    ws->file.close();
    ws->readSteps = {4, 0};
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("a")));
    ASSERT_TRUE(ws->readingTable());
    ASSERT_EQ(ws->table.rows(), 4);
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("b")));
    // Runs on until no step is left, so that rows of "a" still waiting would have turned up in the
    // table.
    while (RunTableReadStep(*ws)) {
    }
    EXPECT_EQ(snapshot(ws->table).codes, (QStringList{"X1", "X1", "X2"}));
    // The prefix "b" proves the origin of each row; codes alone could not tell two files with the
    // same callers apart.
    EXPECT_EQ(snapshot(ws->table).names, (QStringList{"b0", "b1", "b2"}));
    EXPECT_EQ(ws->table.selectedRow(), 2);
    EXPECT_FALSE(ws->readingTable());
    // Closing the file mid-read stops it too.
    ws->file.close();
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("a")));
    ws->file.close();
    EXPECT_FALSE(ws->readingTable());
    // Closing drops the rest of the read, so there is nothing left for a step to do.
    EXPECT_FALSE(RunTableReadStep(*ws));
}

// A reload mid-read (after learn, set or delete) reads the whole file at once and the steps
// stop.
TEST_F(TableReadInSteps, AReloadMidReadReadsTheWholeFile) {
    storeFile(QStringLiteral("f"), codes);
    const TableSnapshot whole = readWhole();
    ws->readSteps = {4, 0};
    LoadTable(*ws);
    // The limit of four rows still applies to the workspace at this point, yet ReloadTable brings
    // in all twelve.
    ReloadTable(*ws);
    EXPECT_FALSE(ws->readingTable());
    EXPECT_EQ(snapshot(ws->table), whole);
    EXPECT_FALSE(RunTableReadStep(*ws));
    // The extra step added no rows a second time and left the selection alone.
    EXPECT_EQ(snapshot(ws->table), whole);
}

// With no rows both lists still hold one empty item, so the editors have something to offer, and
// nothing is selected.
TEST_F(LoadTableTest, EmptyFileGivesSingleEmptyItemsNoSelectionAndNoMissingWindow) {
    openFile(QStringLiteral("new"));
    EXPECT_EQ(ws->table.rows(), 0);
    EXPECT_EQ(ws->table.cancelItems(), QStringList{QString()});
    EXPECT_EQ(ws->table.displayTextItems(), QStringList{QString()});
    EXPECT_EQ(ws->table.selectedRow(), -1);
    EXPECT_EQ(ws->missing.windowState(), MissingVoiceList::WindowState::None);
}

TEST_F(LoadTableTest, MissingVoicePathsAreListedInLoadOrder) {
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    // Created and closed empty: existing is enough to stay off the list, whatever the content.
    QFile present(dir.filePath(QStringLiteral("present.mp3")));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    RelationRow a = row(QStringLiteral("AAAAA"), QStringLiteral("1"), kCall);
    // The voices count from 0 and the message from 1, so index 1 is reported as 语音2.
    a.voices[1] = QStringLiteral("/nowhere/a.mp3");
    a.noticeVoice = present.fileName();
    // Has no voice files but still counts as a row, which is why the missing file of c is reported
    // for 序号 3 and not 2.
    RelationRow b = row(QStringLiteral("AAAAA"), QStringLiteral("2"), QStringLiteral("取消自身"));
    RelationRow c = row(QStringLiteral("BBBBB"), QStringLiteral("1"), kCall);
    c.noticeVoice = QStringLiteral("/nowhere/n.mp3");
    for (const auto& r : {a, b, c}) ws->store.InsertRow(r);
    openFile(QStringLiteral("f"));
    ASSERT_EQ(ws->missing.rowCount(), 2);
    // Column 1 holds the description with row number and slot; column 0 holds the path itself.
    EXPECT_EQ(ws->missing.index(0, 1).data().toString(),
              QStringLiteral("错误语音对应项为:序号 1,语音文件:语音2"));
    EXPECT_EQ(ws->missing.index(1, 1).data().toString(),
              QStringLiteral("错误语音对应项为:序号 3,语音文件:提示音"));
    EXPECT_EQ(ws->missing.windowState(), MissingVoiceList::WindowState::Shown);
}

// A path is listed once, at the first place it is met. Within a row the notice voice comes before
// the numbered voices, so the order is n, a, b although three of the five references in the two
// rows are to paths already seen or shared.
TEST_F(LoadTableTest, AReloadListsEachMissingPathOnceInsteadOfAppending) {
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    RelationRow a = row(QStringLiteral("AAAAA"), QStringLiteral("1"), kCall);
    a.noticeVoice = QStringLiteral("/nowhere/n.mp3");
    a.voices[0] = QStringLiteral("/nowhere/a.mp3");
    RelationRow b = row(QStringLiteral("AAAAA"), QStringLiteral("2"), kCall);
    // Repeats both paths of a, one of them in a different slot; neither gives a second entry.
    b.noticeVoice = a.noticeVoice;
    b.voices[3] = a.voices[0];
    b.voices[4] = QStringLiteral("/nowhere/b.mp3");
    for (const auto& r : {a, b}) ws->store.InsertRow(r);
    openFile(QStringLiteral("f"));
    const QStringList expected{"/nowhere/n.mp3", "/nowhere/a.mp3", "/nowhere/b.mp3"};
    // Reads the list anew at each call, so the same check serves before and after the reloads.
    auto listed = [&] {
        QStringList paths;
        for (int r = 0; r < ws->missing.rowCount(); ++r)
            paths << ws->missing.index(r, 0).data().toString();
        return paths;
    };
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(ws->missing.index(2, 1).data().toString(),
              QStringLiteral("错误语音对应项为:序号 2,语音文件:语音5"));
    // The loads after 设置对应关系, learning and deleting keep the list as it is now.
    LoadTable(*ws);
    LoadTable(*ws);
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(ws->missing.windowState(), MissingVoiceList::WindowState::Shown);
}

// Learning is driven by the emulated host: a queued key press is the answer LearnCaller waits for.
class LearnTest : public WorkspaceFixture {
protected:
    // The code has six digits, five for the caller and one for the key. An empty code queues no
    // key press, so the wait runs into its timeout. The result is 1 once a press has arrived, even
    // if no row was written, and 0 on a timeout or a refused count.
    int learn(const QString& code, const QString& keys) {
        if (!code.isEmpty()) host->queueKeyPress(code);
        ws->keyCountText = keys;
        return LearnCaller(*ws);
    }
};

TEST_F(LearnTest, KeyCountGivesOneRowPerKeyInOrder) {
    openFile(QStringLiteral("f"));
    EXPECT_EQ(learn(QStringLiteral("0A3F71"), QStringLiteral("5")), 1);
    // Only the first five digits become the caller's code; with a count above one the keys are
    // numbered from 1 up to the count.
    EXPECT_EQ(column(ColCode), QStringList(5, QStringLiteral("0A3F7")));
    EXPECT_EQ(column(ColKey), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("数据发送成功！")});
    // The request that went out is the learn payload.
    ASSERT_FALSE(host->written().empty());
    EXPECT_EQ(hexBytes(host->written().back().data(), 7), QStringLiteral("0055AA01C4003A"));
}

TEST_F(LearnTest, CountOfOneUsesTheSixthDigitAsKey) {
    openFile(QStringLiteral("f"));
    learn(QStringLiteral("0A3F7C"), QStringLiteral("1"));
    EXPECT_EQ(column(ColCode), QStringList{QStringLiteral("0A3F7")});
    EXPECT_EQ(column(ColKey), QStringList{QStringLiteral("C")});
}

// Each key is stored on its own, so a key already present gives a warning and does not stop the
// ones after it.
TEST_F(LearnTest, LearningAgainWarnsPerDuplicateKeyAndAddsTheRest) {
    openFile(QStringLiteral("f"));
    learn(QStringLiteral("0A3F71"), QStringLiteral("3"));
    prompter.shown.clear();
    learn(QStringLiteral("0A3F71"), QStringLiteral("3"));
    EXPECT_EQ(prompter.texts().count(QStringLiteral("此呼叫器键值号已登记！")), 3);
    EXPECT_EQ(ws->table.rows(), 3);
    prompter.shown.clear();
    // Keys 1 to 3 exist and warn once each; 4 and 5 are new and are added.
    learn(QStringLiteral("0A3F71"), QStringLiteral("5"));
    EXPECT_EQ(prompter.texts().count(QStringLiteral("此呼叫器键值号已登记！")), 3);
    EXPECT_EQ(column(ColKey), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(LearnTest, CountZeroOrTextWritesNothingButReloads) {
    openFile(QStringLiteral("f"));
    // A count of 0, an empty text and a text that is no number all come out as no keys to write.
    for (const QString& count : {QStringLiteral("0"), QString(), QStringLiteral("x")}) {
        EXPECT_EQ(learn(QStringLiteral("0A3F71"), count), 1) << count.toStdString();
        EXPECT_EQ(ws->table.rows(), 0);
    }
}

TEST_F(LearnTest, TimeoutShowsItsBoxAndKeepsUnsavedEdits) {
    openFile(QStringLiteral("f"));
    learn(QStringLiteral("0A3F71"), QStringLiteral("1"));
    // A reload would replace this edit with the stored row, so its survival shows that a timeout
    // does not reload.
    ws->table.setType(0, kCall);  // an unsaved edit
    prompter.shown.clear();
    // Measured on the virtual clock, so the full learning wait passes without real waiting.
    const qint64 before = clock.nowMs();
    EXPECT_EQ(learn(QString(), QStringLiteral("1")), 0);
    EXPECT_GE(clock.nowMs() - before, EmulatedHost::kDefaultLearnWaitMs);
    ASSERT_EQ(prompter.shown.size(), 2u);
    // The request did go out, so its success box comes first and the timeout box second.
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("数据发送成功！"));
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("设置呼叫器超时"));
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("超时"));
    EXPECT_EQ(ws->table.cell(0, ColType), kCall);
}

TEST_F(LearnTest, CountAboveNineIsRefusedBeforeAnythingIsSent) {
    openFile(QStringLiteral("f"));
    // Returns 0 like a timeout, but the check comes before the request, so the host receives
    // nothing and the queued key press is not used.
    EXPECT_EQ(learn(QStringLiteral("0A3F71"), QStringLiteral("12")), 0);
    EXPECT_TRUE(host->written().empty());
    EXPECT_EQ(ws->table.rows(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("9")));
}

// Most tests follow one path: sixRows, select a row, fill voice slots or edit cells, call
// SetCorrespondence and compare what is stored.
class SetTest : public WorkspaceFixture {
protected:
    // Six learned rows of one file; row 3 already carries voice file 010.mp3.
    void sixRows() {
        ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
        for (int i = 0; i < 6; ++i) {
            RelationRow r = row(QStringLiteral("0A3F7"), QString::number(i + 1), kCall);
            // Index 3 is the fourth row, with key "4". Its 010.mp3 is the fixed point from which
            // the numbers of the other rows are counted.
            if (i == 3) {
                r.folder = QStringLiteral("VAVOR_00");
                r.mp3Name = QStringLiteral("010.mp3");
            }
            ws->store.InsertRow(r);
        }
        openFile(QStringLiteral("f"));
    }
    // An MP3 file of size bytes (at least 255).
    QString slotFile(const QString& name, int size) {
        // mp3WithTail adds 255 bytes to the tail, hence the subtraction. The built voice files
        // leave the same number out: a slot file of 1000 bytes contributes 745, one of 400
        // contributes 145.
        return writeAll(dir.filePath(name), mp3WithTail(QByteArray(size - 255, 'x')));
    }
    // The system's own writes of the read-only voice cells, as a load would leave them.
    void setFolder(int r, const QString& folder) {
        // Takes a copy of the row, changes one field and puts the whole row back, so the other
        // cells keep their values. The store is not touched.
        GridRow g = ws->table.row(r);
        g.folder = folder;
        ws->table.replaceRow(r, g);
    }
    void setMp3Name(int r, const QString& file) {
        GridRow g = ws->table.row(r);
        g.mp3Name = file;
        ws->table.replaceRow(r, g);
    }
    RelationRow stored(int gridRow) {
        // Looks the row up by the code and key the grid shows now and dereferences the result at
        // once, so that pair must exist in the store.
        return *ws->store.SelectRow(ws->table.cell(gridRow, ColCode),
                                    ws->table.cell(gridRow, ColKey), ws->currentName());
    }
};

// A row's number is the number of a named row plus the distance to it. From 010 at index 3, index
// 5 gets 10 + 2 = 12 and index 1 gets 10 - 2 = 8.
TEST_F(SetTest, VoiceNumberCountsFromTheNearestNamedRowBelow) {
    sixRows();
    EXPECT_EQ(ws->table.voiceNumber(5), 12);
    EXPECT_EQ(ws->table.voiceNumber(1), 8);

    ws->table.setSelectedRow(5);
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v1.mp3"), 1000));
    EXPECT_TRUE(SetCorrespondence(*ws, ws->table.selectedRow()));
    EXPECT_EQ(stored(5).folder, QStringLiteral("VAVOR_00"));
    EXPECT_EQ(stored(5).mp3Name, QStringLiteral("012.mp3"));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("f/VAVOR_00/012.mp3"))).size(), 745);
    // The row keeps the path of the source file the user chose, not that of the built file.
    EXPECT_EQ(stored(5).voices[0], dir.filePath(QStringLiteral("v1.mp3")));
    // The last row is selected after the reload, and the slots show its stored voices.
    EXPECT_EQ(ws->table.selectedRow(), 5);
    // Nine entries: the notice slot first, then the eight voices, so voice slot 0 stands in second
    // place.
    EXPECT_EQ(ws->voiceSlots.inWriteOrder(),
              (QStringList{QString(), dir.filePath(QStringLiteral("v1.mp3"))} +
               QStringList(7, QString())));
}

// With no named row to count from, the number is the row's own index: index 4 gives 004.mp3.
TEST_F(SetTest, FirstVoiceOfAFileTakesTheRowIndex) {
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    for (int i = 0; i < 5; ++i)
        ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QString::number(i + 1), "f");
    openFile(QStringLiteral("f"));
    ws->table.setSelectedRow(4);
    // The rows were inserted as learned keys, without a type, so the row is made a call before its
    // voice is set.
    ws->table.setType(4, kCall);
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, slotFile(QStringLiteral("n.mp3"), 300));
    SetCorrespondence(*ws, ws->table.selectedRow());
    EXPECT_EQ(stored(4).folder, QStringLiteral("VAVOR_00"));
    EXPECT_EQ(stored(4).mp3Name, QStringLiteral("004.mp3"));
}

// The new voice file takes the old one's place only once its row is stored: a refused row
// leaves the old file, and no half-built file beside it.
TEST_F(SetTest, VoiceFileIsPutInPlaceOnlyAfterItsRowIsStored) {
    sixRows();
    const QString target = dir.filePath(QStringLiteral("f/VAVOR_00/010.mp3"));
    QDir().mkpath(QFileInfo(target).path());
    {
        // The inner block destroys the QFile before the operation runs, which closes it and gets
        // the old content onto the disk.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old voice");
    }
    ws->table.setSelectedRow(3);
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v1.mp3"), 1000));
    ws->store.close();  // every statement now fails
    EXPECT_FALSE(SetCorrespondence(*ws, 3));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old voice"));
    // Hidden files are included so that a leftover temporary file with a dot name would be seen
    // too.
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("010.mp3")});

    // The same set is tried again with a working store, which shows that the failed attempt left
    // nothing in its way.
    ASSERT_TRUE(ws->OpenStore());
    openFile(QStringLiteral("f"));
    ws->table.setSelectedRow(3);
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v1.mp3"), 1000));
    EXPECT_TRUE(SetCorrespondence(*ws, 3));
    EXPECT_EQ(QFileInfo(target).size(), 745);
}

TEST_F(SetTest, FilledFolderAndFileCellsAreKeptAndNoSlotsBuildNothing) {
    sixRows();
    ws->table.setSelectedRow(5);
    // Both cells are filled by hand, so the numbering, which would give VAVOR_00 and 012.mp3, is
    // not used.
    setFolder(5, QStringLiteral("VAVOR_07"));
    setMp3Name(5, QStringLiteral("321.mp3"));
    ws->voiceSlots.setCaption(2, slotFile(QStringLiteral("v3.mp3"), 600));
    SetCorrespondence(*ws, ws->table.selectedRow());
    EXPECT_EQ(stored(5).folder, QStringLiteral("VAVOR_07"));
    EXPECT_EQ(stored(5).mp3Name, QStringLiteral("321.mp3"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("f/VAVOR_07/321.mp3"))));

    // A click on row 1, which has no voices.
    ws->table.setSelectedRow(1);
    // After the reload the slots show the voices of the last row. The click replaces them with
    // those of row 1, which has none; without it the set would give row 1 the voice of row 5.
    GridClicked(*ws);
    SetCorrespondence(*ws, ws->table.selectedRow());
    EXPECT_TRUE(stored(1).folder.isEmpty());
    EXPECT_TRUE(stored(1).mp3Name.isEmpty());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("f/VAVOR_00"))).exists());
}

// The text is padded on the left to four places, where a Chinese character takes two: "呼A" gets
// one space. A text without a mode gets 静止, and a mode without a text is dropped.
TEST_F(SetTest, DisplayTextIsRightAlignedLowerCasedAndModeFollowsIt) {
    sixRows();
    struct Case {
        QString text, mode, storedText, storedMode;
    };
    const std::vector<Case> cases = {
        {"B", "", "   b", "静止"},
        {"ABCD", "闪烁", "abcd", "闪烁"},
        {"呼A", "", " 呼a", "静止"},
        {"", "闪烁", "", ""},
    };
    for (const Case& c : cases) {
        // Needed in each pass, since the set before it reloaded the table and selected the last
        // row. Code and key stay the same, so every case overwrites the same stored row.
        ws->table.setSelectedRow(0);
        ws->table.setName(0, c.text);
        ws->table.setDisplayMode(0, c.mode);
        SetCorrespondence(*ws, ws->table.selectedRow());
        EXPECT_EQ(stored(0).name, c.storedText) << c.text.toStdString();
        EXPECT_EQ(stored(0).display, c.storedMode) << c.text.toStdString();
    }
}

TEST_F(SetTest, CancelOwnRowIsStoredBareAndCancelOthersKeepsItsCancels) {
    sixRows();
    ws->table.setSelectedRow(0);
    ws->table.setType(0, QStringLiteral("取消自身"));
    ws->table.setName(0, QStringLiteral("AB"));
    ws->table.setCancel(0, 0, QStringLiteral("AB"));
    // The path need not lead to a file, because a row that cancels itself is stored without
    // voices.
    ws->voiceSlots.setCaption(0, QStringLiteral("/x.mp3"));
    SetCorrespondence(*ws, ws->table.selectedRow());
    const RelationRow own = stored(0);
    EXPECT_EQ(own.type, QStringLiteral("取消自身"));
    EXPECT_TRUE(own.name.isEmpty() && own.display.isEmpty() && own.cancels[0].isEmpty() &&
                own.voices[0].isEmpty());

    ws->table.setSelectedRow(2);
    ws->table.setType(2, QStringLiteral("取消其他"));
    ws->table.setName(2, QStringLiteral("XY"));
    ws->table.setCancel(2, 1, QStringLiteral(" ab"));
    SetCorrespondence(*ws, ws->table.selectedRow());
    const RelationRow others = stored(2);
    // The name is dropped for this type as well; only the cancel texts are kept.
    EXPECT_TRUE(others.name.isEmpty());
    EXPECT_EQ(others.cancels[1], QStringLiteral(" ab"));
}

TEST_F(SetTest, ChangedKeyInsertsANewRowAndKeepsTheOld) {
    sixRows();
    ws->table.setSelectedRow(0);
    // Code and key identify a stored row, so the new key makes this a new row. The reload then
    // shows the stored row with key 1 again and the new one at the end.
    ws->table.setKey(0, QStringLiteral("9"));
    SetCorrespondence(*ws, ws->table.selectedRow());
    EXPECT_EQ(ws->table.rows(), 7);
    EXPECT_EQ(column(ColKey).last(), QStringLiteral("9"));
    EXPECT_EQ(column(ColKey).first(), QStringLiteral("1"));
}

TEST_F(SetTest, NoSelectionDoesNothingAndNegativeVoiceNumberIsRefused) {
    sixRows();
    ws->table.setSelectedRow(-1);
    EXPECT_FALSE(SetCorrespondence(*ws, ws->table.selectedRow()));
    EXPECT_EQ(ws->table.rows(), 6);
    EXPECT_TRUE(prompter.shown.empty());

    // Row 5's file is 002.mp3: row 0 would get 2 - 5 = -3.
    setMp3Name(5, QStringLiteral("002.mp3"));
    // Row 3 would otherwise be the nearest named row and give row 0 the valid number 10 - 3 = 7.
    setMp3Name(3, QString());
    ws->table.setSelectedRow(0);
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v.mp3"), 400));
    EXPECT_FALSE(SetCorrespondence(*ws, ws->table.selectedRow()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(stored(0).mp3Name.isEmpty());
    EXPECT_TRUE(ws->voiceSlots.anyFilled());  // nothing happened: the slots stay
}

// A voice file that cannot be written stores nothing and keeps the old file and the slots; a
// slot file that cannot be read is only a warning, and the row is stored.
TEST_F(SetTest, AVoiceFileThatCannotBeWrittenStoresNothing) {
    sixRows();
    const QString target = dir.filePath(QStringLiteral("f/VAVOR_00/010.mp3"));
    ASSERT_TRUE(QDir().mkpath(target));  // a folder in the voice file's place
    const RelationRow before = stored(3);
    ws->table.setSelectedRow(3);
    ws->table.setName(3, QStringLiteral("NEW"));
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v.mp3"), 1000));
    EXPECT_FALSE(SetCorrespondence(*ws, 3));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("语音文件写入失败：") + target +
                                            QStringLiteral("（该位置是一个文件夹）")});
    EXPECT_EQ(stored(3), before);
    // Nothing happened: the slots and the edit stay for another try.
    EXPECT_TRUE(ws->voiceSlots.anyFilled());
    // A failed set does not reload, so the unsaved name is still in the grid.
    EXPECT_EQ(ws->table.cell(3, ColName), QStringLiteral("NEW"));
}

TEST_F(SetTest, AVoiceFileOnAFullDiskStoresNothingAndSaysSo) {
    ScratchMount disk(2 * 1024 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    // Has to come before sixRows, so that the rows and the voice folder are made on the small
    // disk.
    moveTo(disk.path());
    sixRows();
    const QString target = disk.filePath(QStringLiteral("f/VAVOR_00/010.mp3"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    const RelationRow before = stored(3);
    ws->table.setSelectedRow(3);
    // The slot file is written while there is still room, so the full disk is met only when the
    // voice file is built.
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v.mp3"), 1024 * 1024));
    disk.fill();
    EXPECT_FALSE(SetCorrespondence(*ws, 3));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("语音文件写入失败：") + target +
                                            QStringLiteral("（磁盘已满）")});
    disk.unfill();
    EXPECT_EQ(stored(3), before);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous"));
}

// A voice file name from the store (or the host) that is not three digits and ".mp3" could
// lead the build anywhere: it is refused before anything is written.
TEST_F(SetTest, AVoiceFileNameThatIsNoPlainNameIsRefused) {
    sixRows();
    ws->table.setSelectedRow(3);
    setMp3Name(3, QStringLiteral("../../../x.mp3"));
    // Changing the cell did not touch the store, so the stored row still names 010.mp3 and must go
    // on doing so.
    const RelationRow before = stored(3);
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v.mp3"), 1000));
    EXPECT_FALSE(SetCorrespondence(*ws, 3));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("语音文件名称不正确：../../../x.mp3")});
    EXPECT_EQ(stored(3), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("f/VAVOR_00/../../../x.mp3"))));
    // The refusal comes so early that not even the folder of the table file has been made.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("f"))).exists());
}

TEST_F(SetTest, AnUnreadableSlotFileIsAWarningAndTheRowIsStored) {
    sixRows();
    ws->table.setSelectedRow(5);
    // Only a path; no file is created there.
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    ws->voiceSlots.setCaption(0, gone);
    ws->voiceSlots.setCaption(1, slotFile(QStringLiteral("v2.mp3"), 1000));
    EXPECT_TRUE(SetCorrespondence(*ws, 5));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("语音文件") + gone +
                          QStringLiteral("不存在或者路径不正确或者正在其他播放器中播放！")});
    // The path stays in the stored row although its file gave nothing to the voice file, whose 745
    // bytes all come from v2.mp3.
    EXPECT_EQ(stored(5).voices[0], gone);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("f/VAVOR_00/012.mp3"))).size(), 745);
}

// A slot file that holds no MPEG frame (a text file named x.mp3, an empty file) is refused
// with its slot and path named: nothing is stored, no voice file is built, the slots stay.
TEST_F(SetTest, ASlotFileThatIsNoMp3IsRefusedAndNothingIsStored) {
    sixRows();
    const QString text = dir.filePath(QStringLiteral("x.mp3"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 17 bytes forty times make 680, so the file is refused for what it holds and not for
        // being empty.
        f.write(QByteArray("this is no voice\n").repeated(40));
    }
    const RelationRow before = stored(5);
    ws->table.setSelectedRow(5);
    ASSERT_TRUE(ws->table.setName(5, QStringLiteral("ABC")));
    // A good slot that comes before the bad one in write order: the bad one must still keep
    // anything from being built.
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, slotFile(QStringLiteral("n.mp3"), 400));
    ws->voiceSlots.setCaption(0, text);
    const QStringList slotsBefore = ws->voiceSlots.inWriteOrder();
    EXPECT_FALSE(SetCorrespondence(*ws, 5));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("语音1的文件") + text +
                          QStringLiteral("不是MP3文件（其中没有MPEG音频帧），未存储任何数据！")});
    EXPECT_EQ(prompter.shown.back().icon, MsgIcon::Error);
    EXPECT_EQ(stored(5), before);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("f/VAVOR_00"))).exists());
    EXPECT_EQ(ws->voiceSlots.inWriteOrder(), slotsBefore);
    EXPECT_EQ(ws->table.row(5).name, QStringLiteral("ABC"));  // the edit stays, unstored

    // The same slots with an MP3 file in 语音1 are stored.
    ws->voiceSlots.setCaption(0, slotFile(QStringLiteral("v1.mp3"), 1000));
    EXPECT_TRUE(SetCorrespondence(*ws, 5));
    // Both slots go into one voice file: 400 - 255 bytes of the notice and 1000 - 255 of 语音1.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("f/VAVOR_00/012.mp3"))).size(), 145 + 745);
}

TEST_F(SetTest, RowClickFillsSlotsOnlyForStoredCallRows) {
    sixRows();
    ws->table.setSelectedRow(5);
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, slotFile(QStringLiteral("n.mp3"), 400));
    ws->voiceSlots.setCaption(7, slotFile(QStringLiteral("v8.mp3"), 400));
    SetCorrespondence(*ws, ws->table.selectedRow());
    ws->table.setSelectedRow(5);
    ShowRowVoices(*ws, ws->table.selectedRow());
    EXPECT_EQ(ws->voiceSlots.caption(VoiceSlots::kNotice), dir.filePath(QStringLiteral("n.mp3")));
    EXPECT_EQ(ws->voiceSlots.caption(7), dir.filePath(QStringLiteral("v8.mp3")));

    // Changes the type in the grid only. That is enough to empty the slots, although the stored
    // row is still a call with two voices.
    ws->table.setType(5, QStringLiteral("取消其他"));
    ShowRowVoices(*ws, ws->table.selectedRow());
    EXPECT_FALSE(ws->voiceSlots.anyFilled());
}

class DeleteTest : public WorkspaceFixture {};

// Row 2 is just one of the caller's five keys; the deletion goes by code and file, so all five go
// while the same caller in "g" stays.
TEST_F(DeleteTest, DeletingOneCallerRemovesAllItsKeysInThisFileOnly) {
    for (const QString& file : {QStringLiteral("g"), QStringLiteral("f")}) {
        for (int k = 1; k <= 5; ++k)
            ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QString::number(k), file);
        ws->store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("1"), file);
    }
    openFile(QStringLiteral("f"));
    ws->table.setSelectedRow(2);
    // One answer for the first question only. The second call finds none waiting and its question
    // is taken as confirmed.
    prompter.answers = {MsgResult::Cancel};
    EXPECT_FALSE(DeleteCaller(*ws, 2));
    EXPECT_EQ(ws->table.rows(), 6);

    EXPECT_TRUE(DeleteCaller(*ws, 2));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("确定要删除特征码为 0A3F7 的这组呼叫器?"));
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("提示"));
    EXPECT_EQ(prompter.shown[1].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(column(ColCode), QStringList{QStringLiteral("11111")});
    EXPECT_EQ(ws->table.selectedRow(), 0);
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("g")).size(), 6u);
}

TEST_F(DeleteTest, DeletingAllCallersEmptiesTheGridAndKeepsOtherFiles) {
    for (const QString& file : {QStringLiteral("g"), QStringLiteral("f")}) {
        RelationRow r;
        r.code = QStringLiteral("0A3F7");
        r.key = QStringLiteral("1");
        r.type = kCall;
        // A name gives the editor lists an item that a reload of the emptied file would remove.
        r.name = QStringLiteral("AB");
        r.fileName = file;
        ws->store.InsertRow(r);
    }
    openFile(QStringLiteral("f"));
    prompter.answers = {MsgResult::Cancel};
    EXPECT_FALSE(DeleteAllCallers(*ws));
    EXPECT_EQ(ws->table.rows(), 1);
    EXPECT_TRUE(DeleteAllCallers(*ws));
    EXPECT_EQ(ws->table.rows(), 0);
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("f")).empty());
    // A file exists in the store through its rows, so deleting the last of them takes its name off
    // the list.
    EXPECT_EQ(ws->store.ListFileNames(), QStringList{QStringLiteral("g")});
    // Not reloaded: the editors keep the lists of the last load.
    EXPECT_EQ(ws->table.cancelItems(), (QStringList{"AB", ""}));
}

}  // namespace

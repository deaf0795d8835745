/*
 * Runs RelationStore against a keyed SQLCipher file made afresh by the fixture, and checks both
 * what its calls return and what stays on disk. Rows go in through the insert calls and are read
 * back three ways: as vectors, through row callbacks and through the shared cursor of rowQuery().
 * Most expectations rest on two rules: a row is found by code, key and file name together, and a
 * file's rows come in id order, whatever their codes. Later tests cover transactions, a second
 * connection, opens that must fail, a store with no connection, and the stored records and
 * recorded changes that an undo needs. Tests on RelationStoreTest start with an open store; those
 * on StoreFixture open their own, since the file or folder has to be prepared first.
 */
#include "StoreFixture.h"
#include "store/RelationStore.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Joins code and key without a separator, so a learned "0A3F7" with key "1" shows as "0A3F71". One
// list comparison then checks which rows came back and in what order.
QStringList codesAndKeys(const std::vector<RelationRow>& rows) {
    QStringList list;
    for (const auto& r : rows) list << r.code + r.key;
    return list;
}

// Gives each test an open store on the fixture's path. Tests may close and reopen m_store to see
// what open() does with a file that already exists.
class RelationStoreTest : public StoreFixture {
protected:
    void SetUp() override { openStore(m_store); }
    RelationStore m_store;
};

}  // namespace

// On a fresh file the table exists at once, so a select for an unknown file gives no rows.
TEST_F(RelationStoreTest, CreatesFolderFileAndTableOnFirstOpenEncrypted) {
    const QFileInfo info(dbPath());
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.dir().dirName(), QStringLiteral("Database"));
    EXPECT_TRUE(m_store.database().hasTable(QStringLiteral("Relation")));
    EXPECT_TRUE(m_store.SelectFileRows(QStringLiteral("a")).empty());

    // The file is keyed: no plain SQLite header on disk.
    QFile f(dbPath());
    // A plain SQLite file begins with the 16 bytes "SQLite format 3" and a zero byte; SQLCipher
    // keeps its salt in that place instead.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();

    // Opening again finds the table and keeps the rows.
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"),
                                         QStringLiteral("a")));
    // Closing first makes the row come from the file, not from anything the open connection still
    // holds.
    m_store.close();
    openStore(m_store);
    EXPECT_EQ(m_store.SelectFileRows(QStringLiteral("a")).size(), 1u);
}

// A learned row carries only code, key and file name. SelectFileRows lists it at once, while
// SelectTableRows leaves it out as long as its Type is empty.
TEST_F(RelationStoreTest, LearnedKeyReadsBackEmptyAndStaysOutOfTableRowsUntilTyped) {
    const QString file = QStringLiteral("办公室");
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"), file));

    // The fields not set here keep the defaults of RelationRow, so the comparison below covers the
    // name, the cancels and the voices as well.
    RelationRow expected;
    expected.code = QStringLiteral("0A3F7");
    expected.key = QStringLiteral("1");
    expected.fileName = file;
    const auto rows = m_store.SelectFileRows(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], expected);  // every other column reads as ""
    EXPECT_TRUE(m_store.SelectTableRows(file).empty());

    // The absent columns are NULL in the table, still "" through the cursor.
    ASSERT_TRUE(m_store.openSelectFileRows(file));
    // The names are spelled in another case than the table's Voice8, Cancel1 and Display. A null
    // QString equals an empty one here, so these lines do not tell NULL from ''; the stored-record
    // test further down does.
    EXPECT_EQ(m_store.rowQuery().field(QStringLiteral("voice8")), QString());
    EXPECT_EQ(m_store.rowQuery().field(QStringLiteral("CANCEL1")), QString());
    EXPECT_EQ(m_store.rowQuery().field(QStringLiteral("DisPlay")), QString());

    // Only the type changes, which shows that a Type alone is enough to bring the row into
    // SelectTableRows.
    RelationRow typed = expected;
    typed.type = QStringLiteral("取消自身");
    ASSERT_TRUE(m_store.UpdateRow(expected.code, expected.key, file, typed));
    const auto table = m_store.SelectTableRows(file);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0], typed);
}

// The rows one at a time are the rows of SelectFileRows, in the same order, other files
// left out; a closed store reads none and says so.
TEST_F(RelationStoreTest, VisitedFileRowsAreTheSelectedOnesInTableOrder) {
    const QString file = QStringLiteral("大楼");
    for (int i = 0; i < 7; ++i) {
        // Codes fall while ids rise: i = 0 gives "000007" and i = 6 gives "000001", with the keys
        // going 1, 2, 3, 1 and so on. A read sorted by code would therefore come out reversed and
        // fail.
        RelationRow r = callRow(QStringLiteral("%1").arg(7 - i, 6, 10, QLatin1Char('0')),
                                QString::number(i % 3 + 1), file, QStringLiteral("名%1").arg(i));
        // Each row fills a different voice slot, so a voice column read into the wrong place shows
        // up in the comparison.
        r.voices[size_t(i)] = QStringLiteral("/v/%1.mp3").arg(i);
        ASSERT_TRUE(m_store.InsertRow(r));
        // A twin with the same code and key under another file name follows each row, so the file
        // filter is tested between neighbouring ids.
        ASSERT_TRUE(m_store.InsertRow(callRow(r.code, r.key, QStringLiteral("别的"), r.name)));
    }
    std::vector<RelationRow> visited;
    ASSERT_TRUE(m_store.VisitFileRows(file, [&](RelationRow&& r) { visited.push_back(r); }));
    EXPECT_EQ(visited, m_store.SelectFileRows(file));
    EXPECT_EQ(visited.size(), 7u);

    // The false result is what tells a closed store from a file without rows, since the callback
    // is not called in either case. The list is cleared first so that rows of the earlier visit
    // cannot hide a call.
    m_store.close();
    visited.clear();
    EXPECT_FALSE(m_store.VisitFileRows(file, [&](RelationRow&& r) { visited.push_back(r); }));
    EXPECT_TRUE(visited.empty());
}

// Read in steps of three rows after the last id read, a file's rows come whole (voice paths as
// bytes), in table order, other files left out, and the steps end with a short one.
TEST_F(RelationStoreTest, FileRowsReadInStepsAreTheFilesRowsInOrder) {
    const QString file = QStringLiteral("大楼");
    for (int i = 0; i < 7; ++i) {
        RelationRow r = callRow(QStringLiteral("%1").arg(7 - i, 6, 10, QLatin1Char('0')),
                                QString::number(i % 3 + 1), file, QStringLiteral("名%1").arg(i));
        r.voices[size_t(i)] = QStringLiteral("/v/%1.mp3").arg(i);
        ASSERT_TRUE(m_store.InsertRow(r));
        // The twins take every second id. In a fresh table the wanted rows have ids 1, 3, 5 up to
        // 13, so a step must count matching rows and not a span of ids.
        ASSERT_TRUE(m_store.InsertRow(callRow(r.code, r.key, QStringLiteral("别的"), r.name)));
    }
    std::vector<RelationRow> whole = m_store.SelectFileRows(file);
    std::vector<RelationRow> read;
    std::vector<size_t> stepSizes;
    // Zero lies below the first id SQLite gives out, so the first step starts at the beginning of
    // the table.
    qint64 after = 0;
    for (;;) {
        const size_t before = read.size();
        // Passes the last id read, asks for at most three rows beyond it and gets the new last id
        // back through the pointer. With the ids above, the steps end at 5, 11 and 13.
        ASSERT_TRUE(m_store.VisitFileRowsAfter(
            file, after, 3,
            [&](RelationRow&& r, const RelationStore::VoicePathBytes& paths) {
                // The path of voice v stands at paths[v + 1], so the eight voices take entries 1
                // to 8 and entry 0 is not one of them. The bytes are turned into QStrings inside
                // the callback, which gives the row its own copy before it is kept.
                for (int v = 0; v < 8; ++v)
                    r.voices[size_t(v)] = QString::fromUtf8(paths[size_t(v) + 1].data(),
                                                            qsizetype(paths[size_t(v) + 1].size()));
                read.push_back(std::move(r));
            },
            &after));
        stepSizes.push_back(read.size() - before);
        // A step shorter than the limit means the file is read to its end. Seven rows give 3, 3
        // and 1; six would give 3, 3 and then an empty step, because a full step cannot tell that
        // it was the last.
        if (read.size() - before < 3) break;
    }
    EXPECT_EQ(stepSizes, (std::vector<size_t>{3, 3, 1}));
    ASSERT_EQ(read.size(), whole.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].code, whole[i].code);
        EXPECT_EQ(read[i].name, whole[i].name);
        EXPECT_EQ(read[i].voices, whole[i].voices);
    }
}

// Follows one row through insert, update and upload, comparing the whole RelationRow each time, so
// a column that is lost or swapped fails the test.
TEST_F(RelationStoreTest, InsertUpdateAndUploadedRowsRoundTrip) {
    const QString file = QStringLiteral("f");
    const RelationRow full =
        callRow(QStringLiteral("12345"), QStringLiteral("2"), file, QStringLiteral("  a1"));
    ASSERT_TRUE(m_store.InsertRow(full));
    EXPECT_EQ(m_store.SelectRow(full.code, full.key, file), full);
    // The same code and file under another key is a different row, and a row that is not found
    // comes back as an empty optional.
    EXPECT_FALSE(m_store.SelectRow(full.code, QStringLiteral("3"), file).has_value());

    // Mixes new texts with emptied ones: an update has to overwrite old values with empty text
    // too, not skip the empty fields.
    RelationRow changed = full;
    changed.type = QStringLiteral("取消其他");
    changed.name.clear();
    changed.cancels = {QStringLiteral("  b1"), QStringLiteral("  c1"), {}, {}, {}};
    changed.noticeVoice.clear();
    changed.voices = {};
    // UpdateRow writes the values but never moves the row to another code, key or file.
    RelationRow elsewhere = changed;
    elsewhere.code = QStringLiteral("99999");
    elsewhere.fileName = QStringLiteral("other");
    // The row is looked up by the arguments, while the code and file name inside the passed row
    // are ignored. That is why the read below expects `changed` and not `elsewhere`.
    ASSERT_TRUE(m_store.UpdateRow(full.code, full.key, file, elsewhere));
    EXPECT_EQ(m_store.SelectRow(full.code, full.key, file), changed);

    RelationRow uploaded = full;
    uploaded.code = QStringLiteral("54321");
    // An uploaded row is stored without its notice voice and its eight voices, even when the
    // caller has filled them in. The other fields are kept as given.
    ASSERT_TRUE(m_store.InsertUploadedRow(uploaded));
    RelationRow withoutVoices = uploaded;
    withoutVoices.noticeVoice.clear();
    withoutVoices.voices = {};
    EXPECT_EQ(m_store.SelectRow(uploaded.code, uploaded.key, file), withoutVoices);
}

// Each text serves as name and as file name, so it passes through the inserted values and through
// the search condition of the selects. Quotes, semicolons, comment dashes and "?1" would each
// change a statement that was put together from text.
TEST_F(RelationStoreTest, QuotesAndStatementCharactersAreStoredUnchanged) {
    const QStringList texts{QStringLiteral("a'b"),
                            QStringLiteral("\"x\""),
                            QStringLiteral("x;y"),
                            QStringLiteral("--z"),
                            QStringLiteral("'); DROP TABLE Relation; --"),
                            QStringLiteral("?1"),
                            QStringLiteral("呼'叫")};
    int n = 0;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString code = QStringLiteral("0000%1").arg(n++);
        ASSERT_TRUE(m_store.InsertRow(callRow(code, QStringLiteral("1"), text, text)));
        const auto row = m_store.SelectRow(code, QStringLiteral("1"), text);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->name, text);
        EXPECT_EQ(row->fileName, text);
        EXPECT_EQ(m_store.SelectFileRows(text).size(), 1u);
    }
    // The DROP TABLE text must have been stored as data only, so the table is still there after
    // all the inserts.
    EXPECT_TRUE(m_store.database().hasTable(QStringLiteral("Relation")));
    // Both lists are sorted because this test makes no demand on the order of ListFileNames.
    QStringList listed = m_store.ListFileNames();
    QStringList sorted = texts;
    listed.sort();
    sorted.sort();
    EXPECT_EQ(listed, sorted);
}

// Changing or deleting a row in file A must leave the row with the same code and key in file B as
// it was, so the file name has to be part of every condition.
TEST_F(RelationStoreTest, SameCodeAndKeyInTwoFilesAreIndependent) {
    const QString code = QStringLiteral("0A3F7"), key = QStringLiteral("1");
    const RelationRow a = callRow(code, key, QStringLiteral("A"), QStringLiteral("  a1"));
    const RelationRow b = callRow(code, key, QStringLiteral("B"), QStringLiteral("  b1"));
    ASSERT_TRUE(m_store.InsertRow(a));
    ASSERT_TRUE(m_store.InsertRow(b));

    RelationRow a2 = a;
    a2.name = QStringLiteral("  a2");
    ASSERT_TRUE(m_store.UpdateRow(code, key, QStringLiteral("A"), a2));
    EXPECT_EQ(m_store.SelectRow(code, key, QStringLiteral("A")), a2);
    EXPECT_EQ(m_store.SelectRow(code, key, QStringLiteral("B")), b);

    ASSERT_TRUE(m_store.DeleteCaller(code, QStringLiteral("A")));
    EXPECT_FALSE(m_store.SelectRow(code, key, QStringLiteral("A")).has_value());
    EXPECT_EQ(m_store.SelectRow(code, key, QStringLiteral("B")), b);
}

// The first digits go F, 0, 8 over the batches, which is neither rising nor falling, so no sort by
// code could give the expected list.
TEST_F(RelationStoreTest, InsertionOrderIsKeptAcrossBatchesNotSortedByCode) {
    const QString file = QStringLiteral("f");
    const QStringList batches[] = {
        {QStringLiteral("FFFFF1"), QStringLiteral("FFFFF2")},
        {QStringLiteral("000011"), QStringLiteral("000012"), QStringLiteral("000013")},
        {QStringLiteral("80000C")}};
    QStringList expected;
    for (const auto& batch : batches) {
        for (const QString& fc : batch) {
            // Splits the joined form again: "000012" becomes code "00001" and key "2", the reverse
            // of what codesAndKeys does.
            ASSERT_TRUE(m_store.InsertLearnedKey(fc.left(5), fc.mid(5), file));
            // Rows of another file in between change nothing in this file's order.
            ASSERT_TRUE(m_store.InsertLearnedKey(fc.left(5), fc.mid(5), QStringLiteral("g")));
            expected << fc;
        }
    }
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows(file)), expected);

    // Typed rows keep the same order in the table download's selection.
    for (const QString& fc : expected) {
        // An update keeps the row's id and with it its place. An update done as delete and insert
        // would move rows to the end of the table.
        ASSERT_TRUE(m_store.UpdateRow(fc.left(5), fc.mid(5), file,
                                      callRow(fc.left(5), fc.mid(5), file, QStringLiteral("x"))));
    }
    EXPECT_EQ(codesAndKeys(m_store.SelectTableRows(file)), expected);
}

// Opening a store must bring an older database up to date by itself, here by making the missing
// index again.
TEST_F(RelationStoreTest, ADatabaseWithoutTheOrderIndexGetsItAndReadsAFileWithoutASort) {
    const QString file = QStringLiteral("f");
    for (const QString& code : {QStringLiteral("FFFFF"), QStringLiteral("00000")})
        ASSERT_TRUE(m_store.InsertLearnedKey(code, QStringLiteral("1"), file));
    // As a database made before the index was added.
    ASSERT_TRUE(m_store.database().exec(QStringLiteral("DROP INDEX Relation_FileOrder")));
    m_store.close();
    openStore(m_store);
    ASSERT_TRUE(m_store.database().hasIndex(QStringLiteral("Relation_FileOrder")));

    // Asks SQLite for its plan on the store's own connection. The text of each plan step is in
    // column 3, and a separate sort would appear there as a temporary b-tree.
    Statement plan;
    ASSERT_TRUE(plan.prepare(m_store.database(),
                             QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Relation WHERE "
                                            "FileName = ?1 ORDER BY id, Code, FileName, \"Key\"")));
    plan.bind(1, file);
    QStringList steps;
    while (plan.step() == Statement::Step::Row) steps << plan.columnText(3);
    EXPECT_FALSE(steps.join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE")))
        << steps.join(QLatin1Char('\n')).toStdString();
    // The index must not change the result: FFFFF was inserted first and still comes before 00000.
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows(file)), (QStringList{"FFFFF1", "000001"}));
}

TEST_F(RelationStoreTest, ADatabaseMadeBeforeAColumnGetsItEmptyAndStoresItFromThen) {
    const QString file = QStringLiteral("f");
    ASSERT_TRUE(m_store.InsertRow(
        callRow(QStringLiteral("00001"), QStringLiteral("1"), file, QStringLiteral("一"))));
    // As a database made when table Relation ended at Voice6 (before FileName).
    ASSERT_TRUE(m_store.database().exec(QStringLiteral(
        "BEGIN;"
        "CREATE TABLE Old (id INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, \"Key\" TEXT, "
        "Type TEXT, Name TEXT, Display TEXT, Folder TEXT, Mp3Name TEXT, Cancel1 TEXT, "
        "Cancel2 TEXT, Cancel3 TEXT, Cancel4 TEXT, Cancel5 TEXT, NoticeVoice TEXT, Voice1 TEXT, "
        "Voice2 TEXT, Voice3 TEXT, Voice4 TEXT, Voice5 TEXT, Voice6 TEXT, FileName TEXT);"
        "INSERT INTO Old SELECT id, Code, \"Key\", Type, Name, Display, Folder, Mp3Name, "
        "Cancel1, Cancel2, Cancel3, Cancel4, Cancel5, NoticeVoice, Voice1, Voice2, Voice3, "
        "Voice4, Voice5, Voice6, FileName FROM Relation;"
        "DROP TABLE Relation; ALTER TABLE Old RENAME TO Relation; COMMIT;")));
    // The missing columns are added by the reopening, not by the first insert. The copy above kept
    // the ids, so the old row still comes before the one added later.
    m_store.close();
    openStore(m_store);

    RelationRow old =
        callRow(QStringLiteral("00001"), QStringLiteral("1"), file, QStringLiteral("一"));
    // Indexes 6 and 7 are Voice7 and Voice8, the two columns the old table lacked. What was stored
    // in them went with the dropped table, so they read back empty.
    old.voices[6].clear();
    old.voices[7].clear();
    // The new row keeps all its voices in the comparison, which shows that the added columns are
    // written as well as read.
    const RelationRow added =
        callRow(QStringLiteral("00002"), QStringLiteral("1"), file, QStringLiteral("二"));
    ASSERT_TRUE(m_store.InsertRow(added));
    EXPECT_EQ(m_store.SelectFileRows(file), (std::vector<RelationRow>{old, added}));
}

// DeleteCaller takes no key: one call removes keys 1, 2 and 3 of the code. Code BBBBB in the same
// file and AAAAA in file g are there to catch a condition that is too wide.
TEST_F(RelationStoreTest, DeleteCallerRemovesEveryKeyOfThatCodeOnlyInThatFile) {
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("AAAAA"), key, QStringLiteral("f")));
        ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("BBBBB"), key, QStringLiteral("f")));
        ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("AAAAA"), key, QStringLiteral("g")));
    }
    ASSERT_TRUE(m_store.DeleteCaller(QStringLiteral("AAAAA"), QStringLiteral("f")));
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows(QStringLiteral("f"))),
              (QStringList{QStringLiteral("BBBBB1"), QStringLiteral("BBBBB2"),
                           QStringLiteral("BBBBB3")}));
    EXPECT_EQ(m_store.SelectFileRows(QStringLiteral("g")).size(), 3u);
}

// File b gets the same code and key twice and both inserts succeed, so the table does not force
// the three to be unique. The name is still listed once, and DeleteFileRows has to remove both
// rows for it to vanish.
TEST_F(RelationStoreTest, ListFileNamesGivesEachFileOnceAndForgetsDeletedFiles) {
    for (const QString& file :
         {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("00000"), QStringLiteral("1"), file));
    QStringList names = m_store.ListFileNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    ASSERT_TRUE(m_store.DeleteFileRows(QStringLiteral("b")));
    names = m_store.ListFileNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(m_store.SelectFileRows(QStringLiteral("a")).size(), 1u);
}

// The cursor and the vector selects must agree row for row, since callers may use either.
TEST_F(RelationStoreTest, CursorReadsTheSameRowsAsTheVectorSelects) {
    ASSERT_TRUE(m_store.InsertRow(callRow(QStringLiteral("11111"), QStringLiteral("1"),
                                          QStringLiteral("f"), QStringLiteral("  a"))));
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("22222"), QStringLiteral("1"),
                                         QStringLiteral("f")));
    const auto rows = m_store.SelectFileRows(QStringLiteral("f"));
    ASSERT_TRUE(m_store.openSelectFileRows(QStringLiteral("f")));
    // The store has one row query, which each openSelect call fills anew. The reference q
    // therefore stays in use through all the selects below and shows the latest result, already
    // placed on its first row.
    RowQuery& q = m_store.rowQuery();
    ASSERT_EQ(q.count(), 2);
    std::vector<RelationRow> read;
    for (; !q.atEnd(); q.next()) read.push_back(RelationStore::rowFromQuery(q));
    EXPECT_EQ(read, rows);

    // One row, not two: the learned row has an empty Type and is left out of the table selection.
    ASSERT_TRUE(m_store.openSelectTableRows(QStringLiteral("f")));
    EXPECT_EQ(q.count(), 1);
    ASSERT_TRUE(
        m_store.openSelectRow(QStringLiteral("22222"), QStringLiteral("1"), QStringLiteral("f")));
    EXPECT_EQ(q.field(QStringLiteral("code")), QStringLiteral("22222"));
    ASSERT_TRUE(m_store.openListFileNames());
    EXPECT_EQ(q.field(QStringLiteral("FILENAME")), QStringLiteral("f"));
}

// Deletes and inserts inside one transaction, so that a rollback has to bring back the old row and
// also take away the new one.
TEST_F(RelationStoreTest, RollbackAndFailedCommitLeaveTheRowsAsBefore) {
    const QString file = QStringLiteral("f");
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("1"), file));
    ASSERT_TRUE(m_store.beginTransaction());
    EXPECT_FALSE(m_store.beginTransaction());  // no nesting
    ASSERT_TRUE(m_store.DeleteFileRows(file));
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("22222"), QStringLiteral("1"), file));
    m_store.rollback();
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows(file)), QStringList{QStringLiteral("111111")});
    m_store.rollback();  // none open: harmless
    // Without an open transaction commit reports failure, while rollback has no result and changes
    // nothing.
    EXPECT_FALSE(m_store.commit());

    ASSERT_TRUE(m_store.beginTransaction());
    ASSERT_TRUE(m_store.DeleteFileRows(file));
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("22222"), QStringLiteral("1"), file));
    ASSERT_TRUE(m_store.commit());
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows(file)), QStringList{QStringLiteral("222221")});
}

// Two stores on the same file stand for two connections, each of which must see the other's rows
// only after a commit.
TEST_F(RelationStoreTest, SecondConnectionBesideTheFirstSeesCommittedRows) {
    RelationStore second;
    openStore(second);
    const QString file = QStringLiteral("f");

    ASSERT_TRUE(m_store.beginTransaction());
    ASSERT_TRUE(m_store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("1"), file));
    EXPECT_TRUE(second.SelectFileRows(file).empty());  // not committed yet
    ASSERT_TRUE(m_store.commit());
    EXPECT_EQ(second.SelectFileRows(file).size(), 1u);
    EXPECT_EQ(second.ListFileNames(), QStringList{file});

    // A cursor left open on the first connection holds no lock: the second can still write.
    ASSERT_TRUE(m_store.openSelectFileRows(file));
    ASSERT_TRUE(second.InsertLearnedKey(QStringLiteral("22222"), QStringLiteral("1"), file));
    // The vector select sees the new row but leaves the open cursor alone, which still counts the
    // one row it was opened with.
    EXPECT_EQ(m_store.SelectFileRows(file).size(), 2u);
    EXPECT_EQ(m_store.rowQuery().count(), 1);  // the open result is a snapshot
}

// The first store goes out of scope before the second opens, so the wrong password is tried on a
// closed, finished file.
TEST_F(StoreFixture, WrongPasswordFailsAndLeavesTheFileIntact) {
    {
        RelationStore store;
        openStore(store);
        ASSERT_TRUE(store.InsertLearnedKey(QStringLiteral("11111"), QStringLiteral("1"),
                                           QStringLiteral("f")));
    }
    RelationStore store;
    QString error;
    EXPECT_FALSE(store.open(dbPath(), QByteArrayLiteral("secret-wrong"), &error));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(error.isEmpty());
    // The message may reach the screen or a log, so the password that was tried must not be in it.
    EXPECT_FALSE(error.contains(QStringLiteral("secret-wrong")));
    EXPECT_TRUE(store.SelectFileRows(QStringLiteral("f")).empty());

    // A failed open leaves the object usable: the same store opens with the right password and
    // finds the row unharmed.
    openStore(store);
    EXPECT_EQ(store.SelectFileRows(QStringLiteral("f")).size(), 1u);
}

TEST_F(StoreFixture, FileThatIsNotADatabaseFailsAndIsNotTouched) {
    QByteArray noise;
    // Makes repeatable noise. As 131 is odd, each run of 256 bytes holds every byte value once,
    // beginning 7, 138, 13.
    for (int i = 0; i < 8192; ++i) noise.append(static_cast<char>((i * 131 + 7) & 0xFF));
    // Three kinds of wrong content: noise over several pages, a short text of 23 bytes, and zeros.
    // The size in the trace tells which one failed.
    const QByteArray contents[] = {noise, QByteArrayLiteral("Code;Key;Type\n0A3F7;1;\n"),
                                   QByteArray(2048, '\0')};
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    for (const QByteArray& garbage : contents) {
        SCOPED_TRACE(garbage.size());
        {
            // The inner scope closes the file, so the bytes are written out before the store opens
            // it.
            QFile f(dbPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(garbage);
        }
        RelationStore store;
        QString error;
        EXPECT_FALSE(store.open(dbPath(), kTestPassword, &error));
        EXPECT_FALSE(store.isOpen());
        EXPECT_FALSE(error.isEmpty());
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compares the whole file, so a header written over it, a truncation or an added page
        // would each fail.
        EXPECT_EQ(f.readAll(), garbage);
    }
}

// A FIFO would block the first read for ever and /dev/zero never end: both are refused
// before a byte is read, and left as they are.
TEST_F(StoreFixture, ADatabaseThatIsNotARegularFileIsRefusedAtOnce) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dbPath()).absolutePath()));
    // mkfifo and stat take the path as bytes in the file system's encoding. The array is kept in a
    // variable because the lambdas and the stat call below use its pointer.
    const QByteArray native = QFile::encodeName(dbPath());
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"/dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), dbPath()); }},
        {"/dev/null", [&] { return QFile::link(QStringLiteral("/dev/null"), dbPath()); }},
        {"FIFO", [&] { return ::mkfifo(native.constData(), 0600) == 0; }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Removes the link or FIFO of the round before; for a link this takes away the link and
        // not the device it points to. In the first round there is nothing to remove, so the
        // result is not checked.
        QFile::remove(dbPath());
        ASSERT_TRUE(make());
        RelationStore store;
        QString error;
        // ASSERT rather than EXPECT: once a store has accepted such a path, the later checks mean
        // nothing.
        ASSERT_FALSE(store.open(dbPath(), kTestPassword, &error));
        EXPECT_FALSE(store.isOpen());
        ASSERT_TRUE(error.contains(QStringLiteral("不是普通文件"))) << error.toStdString();
        EXPECT_TRUE(error.contains(dbPath()));
        struct stat st {};
        // stat follows links, so for the first two cases it reports the device itself. A database
        // file put in place of the link would show as a regular file.
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));  // left in its place, not replaced by a database
    }
}

// The database folder holds the site's tables: other users may not list or read it, whatever
// the umask.
TEST_F(StoreFixture, TheDatabaseFolderItMakesIsPrivate) {
    // With a umask of 0 nothing is masked off, so the folder is private only if the store asks for
    // that itself. The old value is put back before the first ASSERT, as a failing one would
    // return and leave the umask at 0 for the tests that follow.
    const mode_t old = ::umask(0);
    RelationStore store;
    QString error;
    const bool opened = store.open(dbPath(), kTestPassword, &error);
    ::umask(old);
    ASSERT_TRUE(opened) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(dbPath()).absolutePath()).constData(), &st), 0);
    // The mask 07777 drops the file type bits and keeps the permission bits with setuid, setgid
    // and sticky, so 0700 has to match exactly.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(StoreFixture, OpenFailsWhenTheFolderCannotBeMade) {
    // A plain file where the Database folder should be.
    QFile blocker(m_home.filePath(QStringLiteral("Database")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RelationStore store;
    QString error;
    // The folder cannot be created because a file already has its name. The open must fail with a
    // message and not put the database somewhere else.
    EXPECT_FALSE(store.open(dbPath(), kTestPassword, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RelationStoreWithoutConnection, EveryCallFailsHarmlessly) {
    RelationStore store;
    // The first round meets a store that was never opened, the second one on which close() has
    // been called. Both must answer alike.
    for (int round = 0; round < 2; ++round) {
        const QString f = QStringLiteral("f"), c = QStringLiteral("11111"), k = QStringLiteral("1");
        EXPECT_FALSE(store.isOpen());
        EXPECT_TRUE(store.SelectFileRows(f).empty());
        EXPECT_TRUE(store.SelectTableRows(f).empty());
        EXPECT_FALSE(store.SelectRow(c, k, f).has_value());
        EXPECT_FALSE(store.UpdateRow(c, k, f, RelationRow{}));
        EXPECT_FALSE(store.InsertRow(RelationRow{}));
        EXPECT_FALSE(store.InsertLearnedKey(c, k, f));
        EXPECT_FALSE(store.InsertUploadedRow(RelationRow{}));
        EXPECT_FALSE(store.DeleteCaller(c, f));
        EXPECT_FALSE(store.DeleteFileRows(f));
        EXPECT_TRUE(store.ListFileNames().isEmpty());
        EXPECT_FALSE(store.beginTransaction());
        EXPECT_FALSE(store.commit());
        store.rollback();
        EXPECT_FALSE(store.openSelectFileRows(f));
        // The row query exists even without a connection. It stands at its end, counts zero rows
        // and gives empty text for a field, so a loop over it simply does not run.
        EXPECT_TRUE(store.rowQuery().atEnd());
        EXPECT_EQ(store.rowQuery().count(), 0);
        EXPECT_EQ(store.rowQuery().field(QStringLiteral("Code")), QString());
        store.close();  // twice in a row as well
    }
}

// Pins the exact wording, so a change to the message has to be made here too.
TEST(RelationStoreMessages, OpenFailureText) {
    EXPECT_EQ(RelationStore::kOpenFailedMessage,
              QStringLiteral("无法找到mdb数据库文件，请确认后再进行操作！"));
}

namespace {

// What an undo writes back: a row under its own id, so in its old place in table order, with
// NULL and empty texts as they were.
TEST_F(RelationStoreTest, StoredRecordsComeBackUnderTheirIdsWithTheirNulls) {
    ASSERT_TRUE(m_store.InsertLearnedKey("0A3F7", "1", "f"));
    ASSERT_TRUE(m_store.InsertRow(callRow("11111", "1", "f", "  a1")));
    ASSERT_TRUE(m_store.InsertLearnedKey("0A3F7", "2", "f"));
    ASSERT_TRUE(m_store.InsertLearnedKey("22222", "1", "g"));
    // Records differ from RelationRows in that they carry the id and keep NULL apart from empty
    // text. The optional around the list tells a failed read from a file without rows.
    const auto before = m_store.SelectFileRecords("f");
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before->size(), 3u);
    const StoredRecord learned = (*before)[0];
    EXPECT_LT(learned.id, (*before)[1].id);
    // The values follow the table's columns after id: 0 is Code, 1 Key, 2 Type, 3 Name, 12
    // NoticeVoice, 13 to 20 the eight voices and 21 FileName. Moving a column in the table would
    // shift these indexes.
    EXPECT_EQ(learned.values[2], std::optional<QString>(QString()));  // Type ''
    EXPECT_EQ(learned.values[3], std::nullopt);                       // Name NULL
    EXPECT_EQ((*before)[1].values[3], std::optional<QString>("  a1"));
    EXPECT_EQ(learned.values[21], std::optional<QString>("f"));

    // The first two rows go; put back, they come before the third again, NULLs and all.
    ASSERT_TRUE(m_store.DeleteRecord((*before)[0].id));
    ASSERT_TRUE(m_store.DeleteRecord((*before)[1].id));
    // Added while the first two ids are free. It must take a new id past the others, or the
    // records put back below would find their places taken.
    ASSERT_TRUE(m_store.InsertLearnedKey("33333", "1", "f"));
    // Put back in reverse, the second record before the first, so the right order afterwards can
    // only come from the ids.
    ASSERT_TRUE(m_store.InsertRecord((*before)[1]));
    ASSERT_TRUE(m_store.InsertRecord((*before)[0]));
    const auto after = m_store.SelectFileRecords("f");
    ASSERT_TRUE(after.has_value());
    ASSERT_EQ(after->size(), 4u);
    EXPECT_EQ((*after)[0], (*before)[0]);
    EXPECT_EQ((*after)[1], (*before)[1]);
    EXPECT_EQ((*after)[2], (*before)[2]);
    EXPECT_EQ(codesAndKeys(m_store.SelectFileRows("f")),
              (QStringList{"0A3F71", "111111", "0A3F72", "333331"}));
    // An id already taken is refused.
    EXPECT_FALSE(m_store.InsertRecord((*before)[2]));
    EXPECT_EQ(m_store.SelectFileRows("g").size(), 1u);

    // On a closed store the read gives no value at all, and writing a record back fails.
    m_store.close();
    EXPECT_FALSE(m_store.SelectFileRecords("f").has_value());
    EXPECT_FALSE(m_store.InsertRecord((*before)[0]));
}

// A recorded change is told by the rows it touched: each as before its first change and as
// it is at the end; rows it did not touch, rows of other files and what a rollback undid are
// not in it.
TEST_F(RelationStoreTest, ARecordedChangeHoldsTheRowsItTouchedBeforeAndAfter) {
    for (const char* code : {"00001", "00002", "00003", "00004"})
        ASSERT_TRUE(m_store.InsertLearnedKey(code, "1", "f"));
    ASSERT_TRUE(m_store.InsertLearnedKey("99999", "1", "g"));
    // The state before the recording, in id order: was[0] to was[3] are codes 00001 to 00004.
    const std::vector<StoredRecord> was = m_store.SelectFileRecords("f").value();
    ASSERT_EQ(was.size(), 4u);

    ASSERT_TRUE(m_store.startRecordingChanges());
    EXPECT_TRUE(m_store.recordingChanges());
    EXPECT_FALSE(m_store.startRecordingChanges());  // one at a time
    // Row 2 changed twice (its first value is kept), row 3 deleted, a row inserted, file g
    // changed; a change rolled back (row 1) leaves no trace.
    ASSERT_TRUE(m_store.UpdateRow("00002", "1", "f", callRow("00002", "1", "f", "A1")));
    ASSERT_TRUE(m_store.UpdateRow("00002", "1", "f", callRow("00002", "1", "f", "A2")));
    ASSERT_TRUE(m_store.DeleteCaller("00003", "f"));
    ASSERT_TRUE(m_store.InsertLearnedKey("00005", "1", "f"));
    ASSERT_TRUE(m_store.DeleteCaller("99999", "g"));
    ASSERT_TRUE(m_store.beginTransaction());
    ASSERT_TRUE(m_store.DeleteCaller("00001", "f"));
    m_store.rollback();
    // Read before the recording is finished, so the row contents can be compared with what the
    // recording reports.
    const std::vector<StoredRecord> now = m_store.SelectFileRecords("f").value();

    // The file name given here picks the rows to report, which is why the deletion in g does not
    // appear.
    const auto change = m_store.finishRecordingChanges("f");
    ASSERT_TRUE(change.has_value());
    EXPECT_FALSE(m_store.recordingChanges());
    // Row 00002 comes with its learned values, not with A1, and 00003 as it was before its
    // deletion. The inserted 00005 has no earlier state and so no entry.
    EXPECT_EQ(change->before, (std::vector<StoredRecord>{was[1], was[2]}));
    ASSERT_EQ(now.size(), 4u);  // 1, 2, 4, 5
    // now[1] is 00002 with A2 and now[3] is the inserted 00005. The deleted 00003 appears only in
    // the list before, so the two lists need not pair up by position.
    EXPECT_EQ(change->after, (std::vector<StoredRecord>{now[1], now[3]}));
    EXPECT_EQ(now[1].values[3], std::optional<QString>("A2"));

    // Ended: later changes are not recorded, and a new recording starts empty.
    ASSERT_TRUE(m_store.DeleteCaller("00004", "f"));
    // No value means that nothing was being recorded. A recording that saw no changes gives a
    // value with two empty lists, as checked next.
    EXPECT_FALSE(m_store.finishRecordingChanges("f").has_value());
    ASSERT_TRUE(m_store.startRecordingChanges());
    const auto empty = m_store.finishRecordingChanges("f");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->before.empty());
    EXPECT_TRUE(empty->after.empty());

    // A recording ends with the connection, and none starts without one.
    ASSERT_TRUE(m_store.startRecordingChanges());
    // Closed in the middle of a recording on purpose: the state must be reset so that a new one
    // can start after reopening.
    m_store.close();
    EXPECT_FALSE(m_store.recordingChanges());
    EXPECT_FALSE(m_store.startRecordingChanges());
    openStore(m_store);
    ASSERT_TRUE(m_store.startRecordingChanges());
    // Stopping drops what was recorded, so a finish after it has nothing to return.
    m_store.stopRecordingChanges();
    EXPECT_FALSE(m_store.finishRecordingChanges("f").has_value());
}

}  // namespace

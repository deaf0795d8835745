/*
 * Checks how a relation store behaves when the file system refuses to write, once because the disk
 * is full and once because the folder is read-only. Each test first stores a few rows while
 * writing works, then provokes the failure and compares the reported cause, the user message and
 * the number of rows left. The conditions come from ScratchMount, and a test is skipped where the
 * mount is unavailable.
 */
#include "StoreFixture.h"
#include "common/WriteFailure.h"
#include "store/RelationStore.h"

#include "support/ScratchMount.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kFile = QStringLiteral("f");

// How an operation writes: everything in one transaction, kept only when all of it got in.
bool insertAll(RelationStore& store, int count) {
    // The first failure ends the loop and skips the commit. A failed commit is rolled back too, so
    // no transaction stays open for the next call. Codes are the index in hex: 0 gives "00000", 49
    // gives "00031".
    bool ok = store.beginTransaction();
    for (int i = 0; ok && i < count; ++i)
        ok = store.InsertRow(callRow(QString::asprintf("%05X", i), QStringLiteral("1"), kFile,
                                     QStringLiteral("ABCD")));
    ok = ok && store.commit();
    if (!ok) store.rollback();
    return ok;
}

QString messageFor(const QString& cause) {
    return QStringLiteral("数据库写入失败（%1），没有保存任何更改！").arg(cause);
}

TEST(StoreWriteFailure, AFullDiskFailsTheWriteNamesItAndKeepsNothing) {
    ScratchMount disk(1024 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    RelationStore store;
    QString error;
    ASSERT_TRUE(store.open(databasePath(disk.path() + QLatin1Char('/')), kTestPassword, &error))
        << error.toStdString();
    ASSERT_TRUE(insertAll(store, 3));
    disk.fill();

    EXPECT_FALSE(insertAll(store, 5000));
    EXPECT_EQ(store.failureCause(), cause::kDiskFull) << store.lastError().toStdString();
    EXPECT_EQ(store.writeFailedMessage(), messageFor(cause::kDiskFull));
    EXPECT_FALSE(store.database().inTransaction());
    // The three rows committed before the disk was filled remain, and none of the failed batch.
    EXPECT_EQ(store.SelectFileRows(kFile).size(), 3u);

    // With room again the same write goes through.
    disk.unfill();
    // Codes restart at "00000", so three of them repeat stored ones; they still count as new rows,
    // hence 3 + 50 = 53.
    EXPECT_TRUE(insertAll(store, 50));
    EXPECT_EQ(store.SelectFileRows(kFile).size(), 53u);
}

TEST_F(StoreFixture, AReadOnlyFolderFailsEveryWriteAndNamesIt) {
    {
        RelationStore store;
        openStore(store);
        ASSERT_TRUE(insertAll(store, 2));
        // A database that still lacks the order index opens read-only all the same.
        ASSERT_TRUE(store.database().exec(QStringLiteral("DROP INDEX Relation_FileOrder")));
    }
    // Mounted only after the rows are written and the first store is gone; the store below reaches
    // the same folder through the mount's path.
    ScratchMount view(m_home.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    RelationStore store;
    QString error;
    ASSERT_TRUE(store.open(databasePath(view.path() + QLatin1Char('/')), kTestPassword, &error))
        << error.toStdString();
    EXPECT_EQ(store.SelectFileRows(kFile).size(), 2u);  // reading still works

    // The update and "delete one" aim at code "00000", which insertAll stored above, so their
    // failure cannot be put down to a missing row.
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"learn", [&] { return store.InsertLearnedKey("77777", "1", kFile); }},
        {"insert", [&] { return insertAll(store, 3); }},
        {"update",
         [&] { return store.UpdateRow("00000", "1", kFile, callRow("00000", "1", kFile, "X")); }},
        {"delete one", [&] { return store.DeleteCaller("00000", kFile); }},
        {"delete all", [&] { return store.DeleteFileRows(kFile); }},
    };
    for (const auto& [what, write] : writes) {
        EXPECT_FALSE(write()) << what;
        EXPECT_EQ(store.failureCause(), cause::kReadOnly)
            << what << " " << store.lastError().toStdString();
        EXPECT_EQ(store.writeFailedMessage(), messageFor(cause::kReadOnly)) << what;
    }
    EXPECT_EQ(store.SelectFileRows(kFile).size(), 2u);
}

}  // namespace

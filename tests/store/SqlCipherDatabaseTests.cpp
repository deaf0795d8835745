// A keyed connection: libsqlcipher derives the key from the password it is given.

#include "StoreFixture.h"
#include "store/SqlCipherDatabase.h"
#include "store/Statement.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Returns the earliest inserted value, or an empty string if the statement cannot be prepared or
// yields no row, so an unreadable database shows up as a failed comparison in the caller.
QString firstValue(SqlCipherDatabase& db) {
    Statement read;
    if (!read.prepare(db, QStringLiteral("SELECT v FROM t ORDER BY rowid")) ||
        read.step() != Statement::Step::Row)
        return {};
    return read.columnText(0);
}

}  // namespace

TEST_F(StoreFixture, AnExistingDatabaseOpensWithItsPasswordAndNoOther) {
    {
        // This connection goes out of scope before the next one opens, so the value below is read
        // by a connection that did not write it.
        SqlCipherDatabase made;
        ASSERT_TRUE(made.open(dbPath(), kTestPassword));
        ASSERT_TRUE(
            made.exec(QStringLiteral("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('甲')")));
    }

    SqlCipherDatabase db;
    QString error;
    ASSERT_TRUE(db.open(dbPath(), kTestPassword, &error)) << error.toStdString();
    EXPECT_EQ(firstValue(db), QStringLiteral("甲"));

    SqlCipherDatabase wrong;
    EXPECT_FALSE(wrong.open(dbPath(), QByteArrayLiteral("secret-wrong"), &error));
    EXPECT_FALSE(wrong.isOpen());
    EXPECT_FALSE(error.isEmpty());
    // The message may reach a user or a log, so it must not repeat the password that was tried.
    EXPECT_FALSE(error.contains(QStringLiteral("secret-wrong")));
}

// Beside a connection that made the database as well as beside one that opened it.
TEST_F(StoreFixture, ASecondConnectionOpensBesideAnOpenOneWithItsKey) {
    // The order matters: the first pass creates the table, and the second finds it in the same
    // file, where another CREATE TABLE would fail.
    for (bool made : {true, false}) {
        SCOPED_TRACE(made ? "made" : "reopened");
        SqlCipherDatabase db;
        ASSERT_TRUE(db.open(dbPath(), kTestPassword));
        if (made) {
            ASSERT_TRUE(
                db.exec(QStringLiteral("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('乙')")));
        }

        SqlCipherDatabase beside;
        QString error;
        ASSERT_TRUE(beside.openBeside(db, &error)) << error.toStdString();
        EXPECT_EQ(firstValue(beside), QStringLiteral("乙"));

        // openBeside() takes no password and depends on the connection it is given, so once that
        // one is closed it must fail and leave the new object closed.
        db.close();
        SqlCipherDatabase none;
        EXPECT_FALSE(none.openBeside(db, &error));
        EXPECT_FALSE(none.isOpen());
        EXPECT_FALSE(error.isEmpty());
    }
}

/*
 * Tests a row cursor that runs prepared statements against a real keyed database. SetUp opens the
 * connection, fills a three-row table and prepares two statements, so a test only hands a
 * statement to m_query and reads. A successful open leaves the cursor on the first row, or at the
 * end when nothing matched; a failed one must leave it empty with nothing of the previous result.
 * Most checks read fields as text, where NULL, empty text and an unknown column all compare equal.
 */
#include "store/RowQuery.h"
#include "store/SqlCipherDatabase.h"
#include "store/Statement.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

class RowQueryTest : public StoreFixture {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(m_db.open(dbPath(), kTestPassword, &error)) << error.toStdString();
        // The ids are left out, so SQLite numbers the rows 1, 2 and 3 and ordering by id gives
        // insertion order. Between them the rows hold a NULL Note, an empty Note and a NULL
        // Amount, which the field cases rely on.
        ASSERT_TRUE(m_db.exec(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, Word TEXT, Amount INTEGER, Note TEXT);"
            "INSERT INTO t (Word, Amount, Note) VALUES ('one', 42, NULL);"
            "INSERT INTO t (Word, Amount, Note) VALUES ('two', -7, '');"
            "INSERT INTO t (Word, Amount, Note) VALUES ('three', NULL, 'n');")));
        ASSERT_TRUE(m_all.prepare(m_db, QStringLiteral("SELECT * FROM t ORDER BY id")));
        ASSERT_TRUE(m_byWord.prepare(m_db, QStringLiteral("SELECT * FROM t WHERE Word = ?1")));
    }
    // Declared ahead of the statements and the query because members are destroyed in reverse
    // order: the connection outlives everything prepared on it.
    SqlCipherDatabase m_db;
    Statement m_all, m_byWord;
    RowQuery m_query;
};

}  // namespace

TEST_F(RowQueryTest, WalksCountsAndGoesBackToTheFirstRow) {
    ASSERT_TRUE(m_query.open(m_all));
    EXPECT_EQ(m_query.count(), 3);
    QStringList words;
    // The first word is read before any next(), since open() already stands on row one. Calling
    // count() beforehand must not move the cursor, or a word would be missing here.
    for (; !m_query.atEnd(); m_query.next()) words << m_query.field(QStringLiteral("Word"));
    EXPECT_EQ(words,
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(m_query.field(QStringLiteral("Word")), QString());  // no current row
    m_query.next();                                               // past the end stays there
    EXPECT_TRUE(m_query.atEnd());

    m_query.first();
    ASSERT_FALSE(m_query.atEnd());
    EXPECT_EQ(m_query.field(QStringLiteral("Word")), QStringLiteral("one"));
    EXPECT_EQ(m_query.count(), 3);
}

TEST_F(RowQueryTest, FieldMatchesNamesWithoutCaseAndGivesTextForEveryValue) {
    ASSERT_TRUE(m_query.open(m_all));
    struct Case {
        int row;
        const char* column;
        // A null QString equals an empty one in Qt, so these cases do not tell the two apart.
        QString expected;
    };
    const Case cases[] = {
        {0, "word", QStringLiteral("one")},
        {0, "WORD", QStringLiteral("one")},
        {0, "Amount", QStringLiteral("42")},
        {0, "ID", QStringLiteral("1")},
        {0, "Note", QString()},  // NULL
        {1, "amount", QStringLiteral("-7")},
        {1, "note", QString()},  // empty text
        {2, "AMOUNT", QString()},
        {2, "Note", QStringLiteral("n")},
        {2, "NoSuchColumn", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " row " + std::to_string(c.row));
        // Each case starts over from the first row, so the order of the cases does not matter. Row
        // 2, for example, is first() and two next() calls, which lands on 'three'.
        m_query.first();
        for (int i = 0; i < c.row; ++i) m_query.next();
        EXPECT_EQ(m_query.field(QString::fromLatin1(c.column)), c.expected);
    }
    // Positions are zero-based in table order: id 0, Word 1, Amount 2, Note 3.
    EXPECT_EQ(m_query.columnIndex(QStringLiteral("note")), 3);
    EXPECT_EQ(m_query.columnIndex(QStringLiteral("x")), -1);
}

TEST_F(RowQueryTest, OpenClosesThePreviousResultAndBindsValues) {
    ASSERT_TRUE(m_query.open(m_all));
    m_query.next();
    ASSERT_TRUE(m_query.open(m_byWord, {QStringLiteral("three")}));
    EXPECT_EQ(m_query.count(), 1);
    EXPECT_EQ(m_query.field(QStringLiteral("Note")), QStringLiteral("n"));

    // Bound as a value, this text is merely compared with Word and matches nothing. Were it pasted
    // into the SQL, the OR would let all three rows through.
    ASSERT_TRUE(m_query.open(m_byWord, {QStringLiteral("' OR '1'='1")}));
    EXPECT_TRUE(m_query.atEnd());  // right after opening an empty result
    EXPECT_EQ(m_query.count(), 0);

    // The statement was reset: it runs again with new values.
    ASSERT_TRUE(m_query.open(m_byWord, {QStringLiteral("one")}));
    EXPECT_EQ(m_query.field(QStringLiteral("Amount")), QStringLiteral("42"));
}

TEST_F(RowQueryTest, FailingOrUnpreparedStatementGivesAnEmptyResult) {
    ASSERT_TRUE(m_query.open(m_all));
    Statement none;
    EXPECT_FALSE(m_query.open(none));
    EXPECT_TRUE(m_query.atEnd());
    EXPECT_EQ(m_query.count(), 0);
    EXPECT_FALSE(m_query.errorMessage().isEmpty());

    // Fails while stepping (not when preparing): the result is empty, not partial.
    Statement failing;
    // Ids 1 and 2 yield values, then id 3 asks for abs() of the smallest 64-bit integer, which
    // SQLite reports as an integer overflow. Two good rows have therefore been stepped before the
    // error arrives.
    ASSERT_TRUE(failing.prepare(
        m_db, QStringLiteral("SELECT CASE WHEN id < 3 THEN id ELSE abs(-9223372036854775807 - 1) "
                             "END FROM t ORDER BY id")));
    EXPECT_FALSE(m_query.open(failing));
    EXPECT_EQ(m_query.count(), 0);
    EXPECT_TRUE(m_query.atEnd());
}

TEST_F(RowQueryTest, EmptyTextBindsAsTextAndNullOnlyWhenAskedFor) {
    Statement insert;
    ASSERT_TRUE(insert.prepare(m_db, QStringLiteral("INSERT INTO t (Word, Note) VALUES (?1, ?2)")));
    ASSERT_TRUE(insert.bind(1, QStringLiteral("empty")));
    // Even a null QString has to be stored as empty text; bindNull() is the one way here to get an
    // SQL NULL.
    ASSERT_TRUE(insert.bind(2, QString()));
    ASSERT_EQ(insert.step(), Statement::Step::Done);
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    insert.reset();
    ASSERT_TRUE(insert.bind(1, QStringLiteral("null")));
    ASSERT_TRUE(insert.bindNull(2));
    ASSERT_EQ(insert.step(), Statement::Step::Done);
    insert.reset();

    Statement check;
    // The test for NULL is made in SQL, giving 0 or 1, because field() returns an equal string for
    // NULL and for empty text.
    ASSERT_TRUE(check.prepare(m_db, QStringLiteral("SELECT Note IS NULL FROM t WHERE Word = ?1")));
    ASSERT_TRUE(m_query.open(check, {QStringLiteral("empty")}));
    EXPECT_EQ(m_query.field(0), QStringLiteral("0"));
    ASSERT_TRUE(m_query.open(check, {QStringLiteral("null")}));
    EXPECT_EQ(m_query.field(0), QStringLiteral("1"));
}

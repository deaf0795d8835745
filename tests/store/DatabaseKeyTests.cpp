// The key of an existing database, derived in the program and given to libsqlcipher raw.

#include "StoreFixture.h"
#include "store/DatabaseKey.h"
#include "store/SqlCipherDatabase.h"
#include "store/Statement.h"

#include <thread>

using namespace zarvo;
using namespace zarvo::test;

// RFC 6070's vectors, and values from Python's hashlib for a password longer than a block,
// a key of two blocks and the store's own settings.
TEST(DatabaseKeyTest, Pbkdf2HmacSha1GivesTheStandardsValues) {
    struct Case {
        QByteArray password, salt;
        int rounds, bytes;
        QByteArray hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
        {QByteArray(100, 'p'), "0123456789abcdef", 1000, 32,
         "70a520f13ead548b55738714ebeb100e60ce428c0f12f96297fbb86b845ef77c"},
        {QStringLiteral("zarvo密码").toUtf8(),
         QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16),
         kKeyRounds, kKeyBytes, "a505b5a18e9ca4e964c8263dc208ac8b24da3fa530c1e9744b7acc9cc38d6ba2"},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> key = pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.bytes);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->toHex(), c.hex) << c.password.toStdString() << ' ' << c.rounds;
    }
    EXPECT_FALSE(pbkdf2HmacSha1("password", "salt", 0, 20).has_value());
}

TEST_F(StoreFixture, AnExistingDatabaseOpensWithTheKeyDerivedHere) {
    {
        SqlCipherDatabase made;
        ASSERT_TRUE(made.open(dbPath(), kTestPassword));
        // A new file: libsqlcipher draws the salt and derives the key itself.
        EXPECT_FALSE(made.keyDerivedHere());
        ASSERT_TRUE(made.exec(QStringLiteral("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('甲')")));
    }
    EXPECT_EQ(databaseSalt(dbPath()).size(), kSaltBytes);

    SqlCipherDatabase db;
    QString error;
    ASSERT_TRUE(db.open(dbPath(), kTestPassword, &error)) << error.toStdString();
    EXPECT_TRUE(db.keyDerivedHere());
    Statement read;
    ASSERT_TRUE(read.prepare(db, QStringLiteral("SELECT v FROM t")));
    ASSERT_EQ(read.step(), Statement::Step::Row);
    EXPECT_EQ(read.columnText(0), QStringLiteral("甲"));
    read.finalize();

    // A wrong password derives a key that does not fit, and so does libsqlcipher's try after it.
    SqlCipherDatabase wrong;
    EXPECT_FALSE(wrong.open(dbPath(), QByteArrayLiteral("secret-wrong"), &error));
    EXPECT_FALSE(wrong.isOpen());
    EXPECT_FALSE(error.contains(QStringLiteral("secret-wrong")));
}

TEST(DatabaseKeyTest, ANewOrShortFileHasNoSalt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.db"));
    EXPECT_TRUE(databaseSalt(path).isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("fifteen bytes..");
    f.close();
    EXPECT_TRUE(databaseSalt(path).isEmpty());
    EXPECT_EQ(rawKeyText(QByteArray("\x01\xab", 2)), QByteArray("x'01ab'"));
}

TEST_F(StoreFixture, AKeyPreparedAheadIsTakenOnceForItsFilePasswordAndSalt) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "keys are prepared on a second core";
    {
        SqlCipherDatabase made;
        ASSERT_TRUE(made.open(dbPath(), kTestPassword));
        ASSERT_TRUE(made.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
    }
    const QByteArray salt = databaseSalt(dbPath());
    const std::optional<QByteArray> key = pbkdf2HmacSha1(kTestPassword, salt, kKeyRounds, kKeyBytes);
    ASSERT_TRUE(key.has_value());

    prepareDatabaseKey(dbPath(), kTestPassword);
    EXPECT_EQ(takePreparedKey(dbPath(), kTestPassword, salt), rawKeyText(*key));
    EXPECT_TRUE(takePreparedKey(dbPath(), kTestPassword, salt).isEmpty());

    // Prepared for another password, another file or a salt since replaced: not given.
    prepareDatabaseKey(dbPath(), QByteArrayLiteral("other"));
    EXPECT_TRUE(takePreparedKey(dbPath(), kTestPassword, salt).isEmpty());
    prepareDatabaseKey(dbPath(), kTestPassword);
    EXPECT_TRUE(takePreparedKey(dbPath() + QStringLiteral("x"), kTestPassword, salt).isEmpty());
    prepareDatabaseKey(dbPath(), kTestPassword);
    EXPECT_TRUE(takePreparedKey(dbPath(), kTestPassword, QByteArray(kSaltBytes, 'x')).isEmpty());

    // The store opens with a prepared key as with one it derives.
    prepareDatabaseKey(dbPath(), kTestPassword);
    SqlCipherDatabase db;
    ASSERT_TRUE(db.open(dbPath(), kTestPassword));
    EXPECT_TRUE(db.keyDerivedHere());
    EXPECT_TRUE(takePreparedKey(dbPath(), kTestPassword, salt).isEmpty());
}

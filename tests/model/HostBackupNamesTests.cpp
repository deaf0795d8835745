/*
 * Checks the file names of host backups and the choice of those that may go. make() builds a name
 * from time, serial and sequence number, and parse() reads it back or gives nothing for a name of
 * another form. expiredHostBackups takes host and age from the names alone, so no file is created
 * here.
 */
#include "model/HostBackupNames.h"

#include <gtest/gtest.h>

using namespace zarvo;

TEST(HostBackupNames, NamesCarryTheTimeAndTheSerial) {
    const QDateTime t(QDate(2026, 12, 15), QTime(9, 5, 7));
    struct Case {
        QString serial;
        int sequence;
        QString name;
    };
    // Sequence 1 is left out and 2 is written as ".2". When no character of the serial can be
    // used, as with "主机", its dash goes too.
    const Case cases[] = {
        {"SN0042", 1, "20261215-090507-SN0042.json"},
        {"", 1, "20261215-090507.json"},
        {"a/b c-d", 2, "20261215-090507.2-abcd.json"},  // letters and digits only
        {"主机", 3, "20261215-090507.3.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(HostBackupName::make(t, c.serial, c.sequence), c.name);
        const auto parsed = HostBackupName::parse(c.name);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->taken, t);
        EXPECT_EQ(parsed->fileName, c.name);
    }
    EXPECT_EQ(HostBackupName::parse("20261215-090507-SN0042.json")->serial, "SN0042");
    // In turn: no time at all, month 13, a date one digit short, an underscore in the serial, a
    // wrong suffix.
    for (const char* other : {"notes.txt", "20261315-090507.json", "2026121-090507.json",
                              "20261215-090507-S_N.json", "20261215-090507.csv"})
        EXPECT_FALSE(HostBackupName::parse(other).has_value()) << other;
}

// Per host: beyond the newest `kept`, only backups older than the minimum age go.
TEST(HostBackupNames, RetentionKeepsTheNewestAndTheYoung) {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    // Gives names one day apart, newest first, so mid(50) of a list is its oldest part.
    auto names = [&](const QString& serial, int count, int firstAgeDays) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << HostBackupName::make(now.addDays(-firstAgeDays - i), serial);
        return out;
    };
    struct Case {
        const char* what;
        QStringList files;
        QStringList gone;
    };
    // Twelve hours apart: the 61st is 30 days old, the 62nd older.
    QStringList halfDays;
    // Index 60 is exactly 30 days old and stays; indexes 61 to 69 go. Indexes 50 to 59 are beyond
    // the fifty but too young.
    for (int i = 0; i < 70; ++i) halfDays << HostBackupName::make(now.addSecs(-i * 12 * 3600), "A");
    const QStringList old = names("A", 53, 31);  // 31..83 days old
    // Fifty of A and three of B make 53 files, yet nothing goes, old as they are.
    const QStringList otherHost = names("B", 3, 200);
    const Case cases[] = {
        {"fifty or fewer stay", names("A", 50, 100), {}},
        {"beyond fifty, the old go", old, old.mid(50)},
        {"beyond fifty, younger than 30 days stay", halfDays, halfDays.mid(61)},
        {"hosts are counted apart", old.mid(0, 50) + otherHost, {}},
        {"other files are never named", QStringList{"notes.txt"} + old, old.mid(50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer comes sorted by name, which is oldest first for one host, while the lists
        // above run the other way.
        QStringList want = c.gone;
        want.sort();
        EXPECT_EQ(expiredHostBackups(c.files, now), want);
    }
    // Keeping 2 of five that are 40 to 44 days old leaves three to go.
    EXPECT_EQ(expiredHostBackups(names("A", 5, 40), now, 2, 30).size(), 3);
}

/*
 * Checks how the system parameters are read from, written to and updated in a settings store. Most
 * tests use an in-memory store that records the order of the writes; one uses a real INI file
 * shared by two processes. Reading fills gaps with defaults and the time passed in, and writing
 * can be narrowed to what differs from the values read before. An update joins the two: it reads,
 * lets a callback change the values and writes only the difference.
 */
#include "model/ParameterProfile.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace zarvo::test {
namespace {

TEST(ParameterProfile, FreshProfileGivesTheDefaults) {
    MemorySettings s;
    const SystemParameters p = ParameterProfile::read(s, QTime(13, 14, 15));
    EXPECT_EQ(p.sound, 9);
    EXPECT_EQ(p.pause, 30);
    EXPECT_EQ(p.time, 60);
    EXPECT_EQ(p.num, 8);
    EXPECT_EQ(p.voice, 0);
    // The display time defaults to now.
    EXPECT_TRUE(p.timeValid());
    EXPECT_EQ(p.hour, 13);
    EXPECT_EQ(p.minute, 14);
    EXPECT_EQ(p.second, 15);
    // Reading must not store the defaults it hands out.
    EXPECT_TRUE(s.writeOrder.isEmpty());

    // An invalid QTime reports -1 for hour, minute and second, and these pass through as an
    // unknown time.
    const SystemParameters noTime = ParameterProfile::read(s, QTime());
    EXPECT_EQ(noTime.hour, -1);
    EXPECT_EQ(noTime.minute, -1);
    EXPECT_EQ(noTime.second, -1);
}

// The zeros for pause and num lie below what the parameter dialog accepts, yet come back as
// stored, neither clamped nor replaced by a default. The stored hour of -1 is kept too; taking 13
// from the clock instead would make the time valid.
TEST(ParameterProfile, StoredValuesAreReadUnchanged) {
    MemorySettings s;
    s.writeInt(keys::kScreen, keys::kPause, 0);
    s.writeInt(keys::kScreen, keys::kNum, 0);
    s.writeInt(keys::kScreen, keys::kVoice, 1);
    s.writeInt(keys::kScreen, keys::kHour, -1);
    const SystemParameters p = ParameterProfile::read(s, QTime(13, 14, 15));
    EXPECT_EQ(p.pause, 0);
    EXPECT_EQ(p.num, 0);
    EXPECT_EQ(p.voice, 1);
    EXPECT_FALSE(p.timeValid());
}

TEST(ParameterProfile, DownloadSendsTheTimeOfDayNotTheStoredDisplayTime) {
    MemorySettings s;
    s.writeInt(keys::kScreen, keys::kSound, 3);
    s.writeInt(keys::kScreen, keys::kTime, 1200);
    s.writeInt(keys::kScreen, keys::kHour, 7);
    s.writeInt(keys::kScreen, keys::kMinute, 8);
    s.writeInt(keys::kScreen, keys::kSecond, 9);
    // The stored 7:08:09 must not show up in the result. Num and pause were not stored, so they
    // come from the defaults.
    const SystemParameters p = ParameterProfile::readForDownload(s, QTime(23, 59, 58));
    EXPECT_EQ(p, (SystemParameters{.sound = 3,
                                   .time = 1200,
                                   .num = 8,
                                   .pause = 30,
                                   .voice = 0,
                                   .hour = 23,
                                   .minute = 59,
                                   .second = 58}));
    // Without a valid clock the time is sent as unknown; the stored display time is no substitute.
    const SystemParameters unknown = ParameterProfile::readForDownload(s, QTime());
    EXPECT_EQ(unknown.hour, -1);
    EXPECT_EQ(unknown.minute, -1);
    EXPECT_EQ(unknown.second, -1);
}

TEST(ParameterProfile, WriteOrderAndInvalidTime) {
    MemorySettings s;
    SystemParameters p;
    p.sound = 3;
    p.pause = 40;
    p.time = 500;
    p.num = 2;
    p.hour = 7;
    p.minute = 8;
    p.second = 9;
    p.voice = 1;
    EXPECT_TRUE(ParameterProfile::write(s, p));
    // The write order is fixed: PAUSE comes before NUM here, and VOICE follows the display time.
    EXPECT_EQ(s.writeOrder, QStringList({"双面语音屏/SOUND", "双面语音屏/TIME", "双面语音屏/PAUSE",
                                         "双面语音屏/NUM", "双面语音屏/HOUR", "双面语音屏/MINUTE",
                                         "双面语音屏/SECOND", "双面语音屏/VOICE"}));
    EXPECT_EQ(s.values.value("双面语音屏/SOUND").toInt(), 3);
    EXPECT_EQ(s.values.value("双面语音屏/TIME").toInt(), 500);
    EXPECT_EQ(s.values.value("双面语音屏/PAUSE").toInt(), 40);
    EXPECT_EQ(s.values.value("双面语音屏/NUM").toInt(), 2);
    EXPECT_EQ(s.values.value("双面语音屏/HOUR").toInt(), 7);
    EXPECT_EQ(s.values.value("双面语音屏/VOICE").toInt(), 1);

    // One bad part spoils the whole time: the hour is still 7 in p, but all three parts are stored
    // as -1, so no half-valid time remains.
    p.minute = -1;
    EXPECT_TRUE(ParameterProfile::write(s, p));
    EXPECT_EQ(s.values.value("双面语音屏/HOUR").toInt(), -1);
    EXPECT_EQ(s.values.value("双面语音屏/MINUTE").toInt(), -1);
    EXPECT_EQ(s.values.value("双面语音屏/SECOND").toInt(), -1);
}

TEST(ParameterProfile, HostValuesAreWrittenInTheUploadsOrder) {
    MemorySettings s;
    const SystemParameters p{.sound = 5, .time = 61, .num = 7, .pause = 60, .voice = 1};
    EXPECT_TRUE(ParameterProfile::writeHostValues(s, p));
    // NUM comes before PAUSE here, the reverse of the full write, and the display time is left
    // out, so the stored one survives.
    EXPECT_EQ(s.writeOrder, QStringList({"双面语音屏/SOUND", "双面语音屏/TIME", "双面语音屏/NUM",
                                         "双面语音屏/PAUSE", "双面语音屏/VOICE"}));
    EXPECT_EQ(s.values.value("双面语音屏/SOUND").toInt(), 5);
    EXPECT_EQ(s.values.value("双面语音屏/TIME").toInt(), 61);
    EXPECT_EQ(s.values.value("双面语音屏/NUM").toInt(), 7);
    EXPECT_EQ(s.values.value("双面语音屏/PAUSE").toInt(), 60);
    EXPECT_EQ(s.values.value("双面语音屏/VOICE").toInt(), 1);
}

// A profile file that refuses one value: the writer says so, and still writes the others.
class OneValueRefused : public MemorySettings {
public:
    explicit OneValueRefused(QString refused) : m_refused(std::move(refused)) {}
    bool writeInt(const QString& section, const QString& name, int value) override {
        // The refused value never reaches the base class, so it is missing from writeOrder as
        // well.
        if (section + QLatin1Char('/') + name == m_refused) return false;
        return MemorySettings::writeInt(section, name, value);
    }

private:
    QString m_refused;
};

TEST(ParameterProfile, AValueThatCannotBeWrittenFailsTheWrite) {
    const SystemParameters p{.sound = 5, .time = 61, .num = 7, .pause = 60, .voice = 1};
    // A key from the start, the middle and the end of the order is refused. A result taken from
    // the last write alone would miss the first two, and stopping at a failure would shorten the
    // recorded order.
    for (const QString& refused :
         {QStringLiteral("双面语音屏/SOUND"), QStringLiteral("双面语音屏/PAUSE"),
          QStringLiteral("双面语音屏/VOICE")}) {
        OneValueRefused all(refused);
        EXPECT_FALSE(ParameterProfile::write(all, p)) << refused.toStdString();
        // Seven of the eight values are still written, and four of the five host values below.
        EXPECT_EQ(all.writeOrder.size(), 7) << refused.toStdString();
        OneValueRefused host(refused);
        EXPECT_FALSE(ParameterProfile::writeHostValues(host, p)) << refused.toStdString();
        EXPECT_EQ(host.writeOrder.size(), 4) << refused.toStdString();
    }
}

// A program that changed one value writes that value alone. Two programs each changing one
// value at the same time then keep both: QSettings merges into the file only the keys a
// program set, so neither puts back the other's old value.
TEST(ParameterProfile, WithTheValuesAsReadOnlyTheChangedOnesAreWritten) {
    MemorySettings s;
    const SystemParameters asRead = ParameterProfile::read(s, QTime(1, 2, 3));
    SystemParameters changed = asRead;
    changed.pause = 45;
    // The third argument is the baseline: pause is 45 against 30 there, and the other values are
    // equal, so one key is written.
    ASSERT_TRUE(ParameterProfile::write(s, changed, &asRead));
    EXPECT_EQ(s.writeOrder, QStringList{QStringLiteral("双面语音屏/PAUSE")});

    s.writeOrder.clear();
    // The store now holds 45 while the baseline still says 30. The comparison is with the baseline
    // and not with the store, so nothing is written and the 45 stays.
    ASSERT_TRUE(ParameterProfile::write(s, asRead, &asRead));
    EXPECT_TRUE(s.writeOrder.isEmpty());

    // An invalid display time is stored as -1 each, compared as such.
    SystemParameters noTime = asRead;
    // Hour 25 makes the time invalid. Minute and second are unchanged in the struct, but they are
    // turned into -1 before the comparison and so differ from 2 and 3.
    noTime.hour = 25;
    ASSERT_TRUE(ParameterProfile::write(s, noTime, &asRead));
    EXPECT_EQ(s.writeOrder, (QStringList{QStringLiteral("双面语音屏/HOUR"),
                                         QStringLiteral("双面语音屏/MINUTE"),
                                         QStringLiteral("双面语音屏/SECOND")}));
    EXPECT_EQ(s.values.value(QStringLiteral("双面语音屏/MINUTE")).toInt(), -1);

    // Without the values as read, every value is written, as the parameter dialog does.
    s.writeOrder.clear();
    ASSERT_TRUE(ParameterProfile::write(s, asRead));
    EXPECT_EQ(s.writeOrder.size(), 8);
}

// Two programs change one value each, many times at once, each on the value it reads: no
// change of either is lost (QSettings alone misses a file rewritten within the same tick).
TEST(ParameterProfile, TwoProgramsUpdatingAtOnceKeepEveryChange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Zarvo.ini"));
    constexpr int kRounds = 150;
    {
        // Both counters start at 0 because the defaults of 9 and 30 would shift the totals. The
        // block ends the object's life before the processes are forked.
        IniSettings s(path);
        ASSERT_TRUE(s.writeInt(keys::kScreen, keys::kSound, 0));
        ASSERT_TRUE(s.writeInt(keys::kScreen, keys::kPause, 0));
    }
    // Starts a child that raises one member kRounds times. The parent gets the pid back at once;
    // the child never returns from here but leaves through _exit, which skips destructors, so it
    // cannot remove the temporary folder the others still use.
    const auto run = [&](int SystemParameters::*field) -> pid_t {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        // The child opens the file through its own object, as a separate program would.
        IniSettings s(path);
        bool ok = true;
        for (int i = 0; i < kRounds; ++i) {
            // The update stands before "&& ok", so it runs in each round even after an earlier one
            // has failed.
            ok = ParameterProfile::update(s, QTime(1, 2, 3),
                                          [&](SystemParameters& p) {
                                              ++(p.*field);
                                              return true;
                                          }) &&
                 ok;
        }
        ::_exit(ok ? 0 : 1);
    };
    const pid_t a = run(&SystemParameters::sound);
    const pid_t b = run(&SystemParameters::pause);
    // fork gives -1 on failure, which must not reach waitpid as a pid, where it would mean any
    // child.
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (const pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit code, so WIFEXITED is tested first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniSettings s(path);
    // The file is read only after both children have ended. A single lost change would leave a
    // total below 150.
    EXPECT_EQ(profile::sound(s), kRounds);
    EXPECT_EQ(profile::pause(s), kRounds);
}

// A change that decides against itself writes nothing.
TEST(ParameterProfile, AnUpdateThatChangesNothingWritesNothing) {
    MemorySettings s;
    // The callback sets a value before it returns false, which shows that its edits are dropped
    // and not merely absent. The update then returns false as well.
    EXPECT_FALSE(ParameterProfile::update(s, QTime(1, 2, 3), [](SystemParameters& p) {
        p.sound = 3;
        return false;
    }));
    EXPECT_TRUE(s.writeOrder.isEmpty());
    EXPECT_TRUE(ParameterProfile::update(s, QTime(1, 2, 3), [](SystemParameters& p) {
        p.num = 7;
        return true;
    }));
    // The update compares with what it read itself, so of the eight values only num, changed from
    // 8 to 7, is written.
    EXPECT_EQ(s.writeOrder, QStringList{QStringLiteral("双面语音屏/NUM")});
}

}  // namespace
}  // namespace zarvo::test

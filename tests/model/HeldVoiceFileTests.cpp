/*
 * Checks that HeldVoiceFile keeps what stood at a path and can exchange it with what stands there
 * later, back and forth. hold() comes before the change, the test then writes or removes the file,
 * and each swap() puts the other state in place, with "no file" counting as a state of its own.
 */
#include "model/HeldVoiceFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

class HeldVoiceFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("001.mp3")); }
    void write(const QByteArray& bytes) { test::writeAll(path(), bytes); }
    QByteArray live() const { return test::readAllOrNone(path()); }
    // Hidden files are listed too, so a kept file left behind could not escape the check through
    // its name.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

// Whatever was there before (a file or none) and whatever came after, each swap turns the one
// into the other, and the kept file goes with the object.
TEST_F(HeldVoiceFileTest, SwapsTurnBeforeAndAfterIntoEachOther) {
    struct Case {
        const char* before;  // nullptr: no file
        const char* after;
    };
    const Case cases[] = {{"old", "new"}, {nullptr, "new"}, {"old", nullptr}, {"same", "same"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "none");
        QFile::remove(path());
        if (c.before) write(c.before);
        QString cause;
        {
            // The enclosing braces end the life of held before the folder is listed below; while
            // it lives, its kept file may still stand beside the original.
            std::unique_ptr<HeldVoiceFile> held = HeldVoiceFile::hold(path(), &cause);
            ASSERT_NE(held, nullptr) << cause.toStdString();
            EXPECT_TRUE(held->heldPath().startsWith(path() + QStringLiteral(".undo-")));
            EXPECT_FALSE(held->differs());
            if (c.after) {
                write(c.after);
            } else {
                QFile::remove(path());
            }
            // qstrcmp accepts null pointers, which strcmp does not: null against "new" is unequal,
            // and "same" against "same" gives 0, so differs() must be false although the file was
            // rewritten.
            EXPECT_EQ(held->differs(), qstrcmp(c.before, c.after) != 0);
            const QByteArray before = c.before ? QByteArray(c.before) : QByteArray("(none)");
            const QByteArray after = c.after ? QByteArray(c.after) : QByteArray("(none)");
            // For "old" and "new" the three swaps leave old, new, old. The odd count is why the
            // listing after the block expects the state from before the change.
            ASSERT_TRUE(held->swap(&cause));
            EXPECT_EQ(live(), before);
            ASSERT_TRUE(held->swap(&cause));
            EXPECT_EQ(live(), after);
            ASSERT_TRUE(held->swap(&cause));
            EXPECT_EQ(live(), before);
        }
        // Only the file in place is left.
        EXPECT_EQ(files(), c.before ? QStringList{QStringLiteral("001.mp3")} : QStringList{});
    }
}

TEST_F(HeldVoiceFileTest, AFolderThatCannotBeWrittenKeepsNothing) {
    // The folder "gone" is never created, so the kept file has nowhere to go. A missing voice file
    // alone is no failure, as the cases with a null before show.
    const QString missing = dir.filePath(QStringLiteral("gone/001.mp3"));
    QString cause;
    EXPECT_EQ(HeldVoiceFile::hold(missing, &cause), nullptr);
    EXPECT_FALSE(cause.isEmpty());
}

}  // namespace

/*
 * Checks how New and Open make a configuration file current and what they do to the rest of the
 * workspace. A successful call takes the lock of the name, sets the caption, fills or empties the
 * table, resets the voice slots, closes the preview and, for Open, lists missing voice files. A
 * refused call shows one message and leaves the current file as it was. A second ConfigFileLock on
 * the same program folder acts as another running copy of the program.
 */
#include "operations/ConfigFiles.h"

#include "operations/WorkspaceFixture.h"

#include <QFile>

#include <functional>

namespace zarvo {
namespace {

using State = MissingVoiceList::WindowState;

// Adds rows straight to the store, bypassing the table, and brings slots and preview into a used
// state. The expect helpers then check what New or Open left behind.
class ConfigFilesTest : public test::WorkspaceFixture {
protected:
    // Code and type are the same in all rows, so a file with several rows needs a different key
    // for each. The row goes directly to the store, so it does not count as an edit.
    void storeRow(const QString& file, const QString& key, const QString& noticeVoice = {}) {
        RelationRow r;
        r.code = QStringLiteral("0A3F7");
        r.key = key;
        r.type = QStringLiteral("呼叫");
        r.noticeVoice = noticeVoice;
        r.fileName = file;
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    // Slots filled and the preview playing, as before a New or Open.
    void fillSlotsAndPlay() {
        // Each slot gets a caption of its own, /music/0.mp3 and so on, so a slot that was not
        // reset can be recognized by its number.
        for (int i = 0; i < VoiceSlots::kCount; ++i)
            ws->voiceSlots.setCaption(i, QStringLiteral("/music/%1.mp3").arg(i));
        player.length = 50000;
        ws->preview.LoadSlotIntoPreview(VoiceSlots::kNotice);
        ws->preview.play();
        // Proves that the player really was open; otherwise the later check for a closed preview
        // would pass without anything having been closed.
        ASSERT_TRUE(player.isOpen());
    }
    void expectSlotsEmptyAndPreviewClosed() {
        for (int i = 0; i < VoiceSlots::kCount; ++i)
            EXPECT_TRUE(ws->voiceSlots.caption(i).isEmpty()) << i;
        expectPreviewClosed();
    }
    void expectPreviewClosed() {
        // A closed preview shows in three places that must agree: the player, the play button and
        // the timer, whose period of 0 means it is not running.
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(ws->preview.buttons().play);
        EXPECT_EQ(ws->preview.timerPeriodMs(), 0);
    }
    void expectRefusedAsInUse() {
        // Exactly one box is expected, so a test that has already shown one must clear the record
        // first.
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("此文件正在被编辑，不能再打开!"));
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("错误"));
        EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    }
};

// Starts from an open file with filled slots and a playing preview, so that every emptied part had
// something in it before.
TEST_F(ConfigFilesTest, NewMakesAnEmptyFileCurrent) {
    storeRow(QStringLiteral("old"), QStringLiteral("1"));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("old")));
    fillSlotsAndPlay();
    // Taken before New, so the comparison at the end shows that a new file exists in the workspace
    // but not yet in the store.
    const QStringList before = ws->store.ListFileNames();

    ASSERT_TRUE(NewFile(*ws, QStringLiteral("新文件一")));
    EXPECT_EQ(ws->currentName(), QStringLiteral("新文件一"));
    EXPECT_EQ(ws->file.caption(), QStringLiteral("[新文件一] - Lumaro1.0版"));
    EXPECT_TRUE(ws->file.commandsEnabled());
    EXPECT_EQ(ws->table.rows(), 0);
    expectSlotsEmptyAndPreviewClosed();
    EXPECT_EQ(ws->store.ListFileNames(), before);  // nothing written
    EXPECT_TRUE(prompter.shown.empty());
}

// File f has one voice that exists and one that does not, and g has none. Opening them in this
// order checks that the list of missing voices is filled and then emptied again.
TEST_F(ConfigFilesTest, OpenLoadsTheFileAndListsMissingVoices) {
    // An empty file is enough, because a voice counts as missing by its path and not by its
    // content.
    QFile present(dir.filePath("present.mp3"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    storeRow(QStringLiteral("f"), QStringLiteral("1"), present.fileName());
    storeRow(QStringLiteral("f"), QStringLiteral("2"), QStringLiteral("/nowhere/n.mp3"));
    storeRow(QStringLiteral("g"), QStringLiteral("1"));
    fillSlotsAndPlay();

    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("f")));
    EXPECT_EQ(ws->currentName(), QStringLiteral("f"));
    EXPECT_EQ(ws->file.caption(), QStringLiteral("[f] - Lumaro1.0版"));
    EXPECT_TRUE(ws->file.commandsEnabled());
    EXPECT_EQ(ws->table.rows(), 2);
    // The slots show the voices of the row the load selected, the last; the preview is closed.
    EXPECT_EQ(ws->table.selectedRow(), 1);
    // The notice voice comes first in write order, followed by eight empty captions. A leftover
    // from fillSlotsAndPlay() would show up as a /music/ path in one of them.
    EXPECT_EQ(ws->voiceSlots.inWriteOrder(),
              QStringList{QStringLiteral("/nowhere/n.mp3")} + QStringList(8, QString()));
    EXPECT_EQ(ws->voiceSlots.row(), 1);
    expectPreviewClosed();
    EXPECT_EQ(ws->missing.windowState(), State::Shown);
    // Two rows carry a voice, but present.mp3 was created above, so just the second is listed.
    ASSERT_EQ(ws->missing.count(), 1);
    EXPECT_EQ(ws->missing.index(0, 0).data().toString(), QStringLiteral("/nowhere/n.mp3"));

    // A file without missing voices leaves no window, and the count starts again.
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("g")));
    // The one entry found for f must not be carried over into the result for g.
    EXPECT_EQ(ws->missing.windowState(), State::None);
    EXPECT_EQ(ws->missing.count(), 0);
    EXPECT_EQ(ws->table.rows(), 1);
}

// The refusal protects work in progress: loading f again would replace the unsaved edits with the
// stored rows.
TEST_F(ConfigFilesTest, OpeningTheCurrentFileIsRefused) {
    storeRow(QStringLiteral("f"), QStringLiteral("1"));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("f")));
    ws->voiceSlots.setCaption(0, QStringLiteral("/music/a.mp3"));
    // The store still says 呼叫 for this row, so a reload would be visible in the type column.
    ws->table.setType(0, QStringLiteral("取消自身"));  // an unsaved edit

    EXPECT_FALSE(OpenFile(*ws, QStringLiteral("f")));
    expectRefusedAsInUse();
    EXPECT_EQ(ws->voiceSlots.caption(0), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(ws->table.cell(0, ColType), QStringLiteral("取消自身"));
}

// Follows one file from one copy to the other: refused while the other copy holds it, opened once
// that copy has moved on.
TEST_F(ConfigFilesTest, FileCurrentInAnotherCopyIsRefusedUntilItMovesOn) {
    storeRow(QStringLiteral("f"), QStringLiteral("1"));
    storeRow(QStringLiteral("g"), QStringLiteral("1"));
    ConfigFileLock otherCopy(ws->programFolder);
    ASSERT_TRUE(otherCopy.acquire(QStringLiteral("f")));

    EXPECT_FALSE(OpenFile(*ws, QStringLiteral("f")));
    expectRefusedAsInUse();
    // The workspace had no file before, so after the refusal it must still have no name, the plain
    // caption and disabled commands.
    EXPECT_TRUE(ws->currentName().isEmpty());
    EXPECT_EQ(ws->file.caption(), kWindowCaption);
    EXPECT_FALSE(ws->file.commandsEnabled());

    // A lock object holds one name at a time, so taking g gives up f.
    ASSERT_TRUE(otherCopy.acquire(QStringLiteral("g")));
    prompter.shown.clear();
    EXPECT_TRUE(OpenFile(*ws, QStringLiteral("f")));
    // Now this copy holds f, and the other copy is refused.
    EXPECT_TRUE(otherCopy.isHeldElsewhere(QStringLiteral("f")));
}

TEST_F(ConfigFilesTest, OpenReleasesThePreviousFile) {
    storeRow(QStringLiteral("f"), QStringLiteral("1"));
    storeRow(QStringLiteral("g"), QStringLiteral("1"));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("f")));
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("g")));
    // The fresh lock object can take f, which was given up, but not g, which the workspace still
    // holds.
    ConfigFileLock otherCopy(ws->programFolder);
    EXPECT_TRUE(otherCopy.acquire(QStringLiteral("f")));
    EXPECT_FALSE(otherCopy.acquire(QStringLiteral("g")));
}

// The name has no rows in the store, so the lock alone causes the refusal. Two copies could
// otherwise both start a new file under one name.
TEST_F(ConfigFilesTest, NewNameTakenByAnotherCopyIsRefused) {
    ConfigFileLock otherCopy(ws->programFolder);
    ASSERT_TRUE(otherCopy.acquire(QStringLiteral("同名")));
    EXPECT_FALSE(NewFile(*ws, QStringLiteral("同名")));
    expectRefusedAsInUse();
    EXPECT_TRUE(ws->currentName().isEmpty());
}

// The name later becomes a folder for the voice files, so a path separator is refused before
// anything is made current.
TEST_F(ConfigFilesTest, NewRefusesANameThatCannotBeAFolder) {
    EXPECT_FALSE(NewFile(*ws, QStringLiteral("a/b")));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！")});
    EXPECT_TRUE(ws->currentName().isEmpty());
}

// No lock, no edit: with a file named .locks where the lock folder should be, neither New nor
// Open makes a name current, and the refusal names the folder and the cause.
TEST_F(ConfigFilesTest, ANameWithoutALockFileIsRefusedWithTheCause) {
    // With this row Open would succeed if the lock could be taken, so the refusal can come from
    // nothing but the lock folder.
    storeRow(QStringLiteral("f"), QStringLiteral("1"));
    // The program folder ends in a slash, so the name is simply appended. A plain file here keeps
    // a folder of the same name from being created.
    QFile blocker(ws->programFolder + QStringLiteral(".locks"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The comparison ends at the colon; the cause after it is not compared word for word.
    const QString refusal =
        QStringLiteral("无法使用文件锁目录 ") + ws->programFolder + QStringLiteral(".locks/：");
    for (const auto& make :
         std::vector<std::function<bool()>>{[&] { return NewFile(*ws, QStringLiteral("新")); },
                                            [&] { return OpenFile(*ws, QStringLiteral("f")); }}) {
        // Both calls must show their own message, so the record is emptied before each.
        prompter.shown.clear();
        EXPECT_FALSE(make());
        ASSERT_EQ(prompter.texts().size(), 1);
        EXPECT_TRUE(prompter.texts()[0].startsWith(refusal)) << prompter.texts()[0].toStdString();
        EXPECT_TRUE(ws->currentName().isEmpty());
    }
}

}  // namespace
}  // namespace zarvo

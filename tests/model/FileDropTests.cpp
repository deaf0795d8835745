/*
 * Runs one table of drops through FileDrop::decide and checks the four parts of each answer: kind,
 * refusal text, path and slot. The files are really created in a temporary folder, because the
 * answer depends on whether a path names an existing file as well as on its suffix.
 */
#include "model/FileDrop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Each kind of drop, on the window (slot -1) or on a voice slot.
TEST(FileDrop, EachKindDoesWhatItSays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening for writing is what makes the empty file exist, and f closes it on return. Nothing
    // is written, so the decision cannot rest on content.
    auto file = [&dir](const char* name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString csv = file("t.csv"), json = file("T.JSON"), mp3 = file("v.Mp3"),
                  txt = file("note.txt");
    using Kind = FileDrop::Kind;
    const struct {
        const char* what;
        QStringList paths;
        int slot;
        Kind kind;
        QString word;
    } cases[] = {
        {"a CSV table on the window", {csv}, -1, Kind::ImportTable, {}},
        {"a JSON table, any case", {json}, -1, Kind::ImportTable, {}},
        {"an MP3 on a slot", {mp3}, 3, Kind::FillSlot, {}},
        {"a table on a slot", {csv}, 3, Kind::Refuse, "语音文件只能是 MP3 文件：t.csv"},
        {"an MP3 beside the slots", {mp3}, -1, Kind::Refuse, "请把 MP3 文件放到一个语音文件按钮上"},
        {"another file", {txt}, -1, Kind::Refuse, "不能放入此类文件：note.txt"},
        {"two files", {csv, json}, -1, Kind::Refuse, "一次只能放入一个文件"},
        {"not a local file", {QString()}, -1, Kind::Refuse, "只能放入本机上的文件"},
        {"a folder", {dir.path()}, -1, Kind::Refuse, "不是文件：" + QDir(dir.path()).dirName()},
        {"a file that is gone", {dir.filePath("gone.csv")}, -1, Kind::Refuse, "不是文件：gone.csv"},
    };
    for (const auto& c : cases) {
        const FileDrop d = FileDrop::decide(c.paths, c.slot);
        EXPECT_EQ(d.kind, c.kind) << c.what;
        EXPECT_EQ(d.word, c.word) << c.what;
        // The path is promised only for an accepted drop.
        if (c.kind != Kind::Refuse) {
            EXPECT_EQ(d.path, c.paths.constFirst()) << c.what;
        }
        // Only FillSlot carries a slot: "a table on a slot" goes in with slot 3 and must come back
        // with -1.
        EXPECT_EQ(d.slot, c.kind == Kind::FillSlot ? c.slot : -1) << c.what;
    }
}

}  // namespace
}  // namespace zarvo::test

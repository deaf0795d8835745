#include "operations/SelectedRowsSetter.h"
#include "operations/TransferStatus.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kCall = QStringLiteral("呼叫");

class SetRowsTest : public WorkspaceFixture {
protected:
    // Ten learned keys of file "f": caller 0A3F7 keys 1-5, caller 0B111 keys 1-5.
    void tenLearnedRows() {
        ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
        for (const QString& code : {QStringLiteral("0A3F7"), QStringLiteral("0B111")}) {
            for (int k = 1; k <= 5; ++k) ws->store.InsertLearnedKey(code, QString::number(k), "f");
        }
    }
    // An MP3 file of size bytes (at least 255).
    QString slotFile(const QString& name, int size) {
        return writeAll(dir.filePath(name), mp3WithTail(QByteArray(size - 255, 'x')));
    }
    QString voicePath(const QString& mp3) const {
        return dir.filePath(QStringLiteral("f/VAVOR_00/") + mp3);
    }
    std::vector<RelationRow> storedRows() { return ws->store.SelectFileRows(ws->currentName()); }
    std::vector<GridRow> gridRows() const {
        std::vector<GridRow> out;
        for (int r = 0; r < ws->table.rows(); ++r) out.push_back(ws->table.row(r));
        return out;
    }
    static std::vector<int> allTen() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }
};

// Ten call rows with voice files 000..009.mp3; row 5's place holds a folder, so its voice file
// cannot be written. Rows 0-4 had their files replaced by then: they are put back, and the
// store holds every row as before.
TEST_F(SetRowsTest, AVoiceFileFailingInTheMiddleLeavesNothingHalfStored) {
    tenLearnedRows();
    std::vector<RelationRow> rows = storedRows();
    for (int i = 0; i < 10; ++i) {
        RelationRow r = rows[static_cast<size_t>(i)];
        r.type = kCall;
        r.folder = QStringLiteral("VAVOR_00");
        r.mp3Name = QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        r.voices[0] = QStringLiteral("/old/%1.mp3").arg(i);
        ASSERT_TRUE(ws->store.UpdateRow(r.code, r.key, r.fileName, r));
        if (i == 5)
            ASSERT_TRUE(QDir().mkpath(voicePath(r.mp3Name)));
        else
            writeAll(voicePath(r.mp3Name), "old " + QByteArray::number(i));
    }
    openFile(QStringLiteral("f"));
    const std::vector<RelationRow> storedBefore = storedRows();
    const std::vector<GridRow> gridBefore = gridRows();

    RowsEdit edit;
    edit.type = QStringLiteral("呼叫");
    edit.displayMode = QStringLiteral("闪烁");
    edit.firstName = QStringLiteral("B01");
    edit.voices[0] = slotFile(QStringLiteral("v1.mp3"), 1000);
    EXPECT_FALSE(SetSelectedRows(*ws, allTen(), edit));

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("语音文件写入失败：") +
                                            voicePath(QStringLiteral("005.mp3")) +
                                            QStringLiteral("（该位置是一个文件夹）")});
    EXPECT_EQ(storedRows(), storedBefore);
    EXPECT_EQ(gridRows(), gridBefore);
    EXPECT_FALSE(ws->table.hasEditedRows());
    for (int i = 0; i < 10; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(
            readAllOrNone(voicePath(QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0')))),
            "old " + QByteArray::number(i))
            << i;
    }
    // No kept copy and no half-built file is left beside them.
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("f/VAVOR_00")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    EXPECT_EQ(ws->progress(), 0);
}

// A slot file without an MPEG frame is refused before any row is stored: the rows, the grid and
// the voice files stay as they were.
TEST_F(SetRowsTest, ASlotFileThatIsNoMp3StoresNoRow) {
    tenLearnedRows();
    openFile(QStringLiteral("f"));
    const std::vector<RelationRow> storedBefore = storedRows();
    const std::vector<GridRow> gridBefore = gridRows();
    const QString text = dir.filePath(QStringLiteral("x.mp3"));
    writeAll(text, QByteArray("this is no voice\n").repeated(40));

    RowsEdit edit;
    edit.type = kCall;
    edit.firstName = QStringLiteral("B01");
    edit.voices[VoiceSlots::kNotice] = slotFile(QStringLiteral("n.mp3"), 555);
    edit.voices[2] = text;
    EXPECT_FALSE(SetSelectedRows(*ws, allTen(), edit));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("语音3的文件") + text +
                          QStringLiteral("不是MP3文件（其中没有MPEG音频帧），未存储任何数据！")});
    EXPECT_EQ(storedRows(), storedBefore);
    EXPECT_EQ(gridRows(), gridBefore);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("f/VAVOR_00"))).exists());
}

// Rows 0, 1, 2, 4, 5 get a notice voice; row 3 already has 010.mp3. Each row's number follows
// the single-set rule in row order: 007, 008, 009, then 011 counted from row 3 and 012 from
// row 4. Untouched fields (row 1's text and mode, row 3 altogether) stay.
TEST_F(SetRowsTest, VoiceNumbersFollowRowOrderAndUntouchedFieldsStay) {
    tenLearnedRows();
    std::vector<RelationRow> rows = storedRows();
    rows[1].type = kCall;
    rows[1].name = QStringLiteral("   x");
    rows[1].display = QStringLiteral("闪烁");
    rows[3].type = kCall;
    rows[3].folder = QStringLiteral("VAVOR_00");
    rows[3].mp3Name = QStringLiteral("010.mp3");
    for (int i : {1, 3}) {
        const RelationRow& r = rows[static_cast<size_t>(i)];
        ASSERT_TRUE(ws->store.UpdateRow(r.code, r.key, r.fileName, r));
    }
    openFile(QStringLiteral("f"));
    const RelationRow row3 = storedRows()[3];

    RowsEdit edit;
    edit.type = kCall;
    edit.voices[VoiceSlots::kNotice] = slotFile(QStringLiteral("n.mp3"), 555);
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    edit.voices[1] = gone;
    EXPECT_TRUE(SetSelectedRows(*ws, {5, 4, 2, 1, 0}, edit));

    // The unreadable slot file is a warning for each row; every row is stored.
    EXPECT_EQ(prompter.texts(),
              QStringList(5, QStringLiteral("语音文件") + gone +
                                 QStringLiteral("不存在或者路径不正确或者正在其他播放器中播放！")));
    const std::vector<RelationRow> after = storedRows();
    const std::vector<std::pair<int, QString>> numbers = {
        {0, "007.mp3"}, {1, "008.mp3"}, {2, "009.mp3"}, {4, "011.mp3"}, {5, "012.mp3"}};
    for (const auto& [r, mp3] : numbers) {
        const RelationRow& s = after[static_cast<size_t>(r)];
        EXPECT_EQ(s.type, kCall) << r;
        EXPECT_EQ(s.folder, QStringLiteral("VAVOR_00")) << r;
        EXPECT_EQ(s.mp3Name, mp3) << r;
        EXPECT_EQ(s.noticeVoice, dir.filePath(QStringLiteral("n.mp3"))) << r;
        EXPECT_EQ(s.voices[1], gone) << r;
        EXPECT_EQ(QFileInfo(voicePath(mp3)).size(), 300) << r;
    }
    EXPECT_EQ(after[1].name, QStringLiteral("   x"));
    EXPECT_EQ(after[1].display, QStringLiteral("闪烁"));
    EXPECT_TRUE(after[0].name.isEmpty() && after[0].display.isEmpty());
    EXPECT_EQ(after[3], row3);
    EXPECT_TRUE(after[6].type.isEmpty());
    EXPECT_FALSE(ws->table.hasEditedRows());
}

// A name sequence fills the display texts of the call rows in row order; one whose names
// outgrow the four-byte rule stores nothing at all.
TEST_F(SetRowsTest, ANameSequenceFillsTheCallRowsOrChangesNothing) {
    struct Case {
        QString first;
        bool ok;
        QStringList stored;  // rows 0..4, as stored
    };
    const std::vector<Case> cases = {
        {"A08", true, {" a08", " a09", "", " a10", " a11"}},
        {"98", true, {"  98", "  99", "", " 100", " 101"}},
        {"A998", false, {"", "", "", "", ""}},
        {"AB", false, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        prompter.shown.clear();
        ws->store.DeleteFileRows(QStringLiteral("f"));
        tenLearnedRows();
        openFile(QStringLiteral("f"));
        // Unstored type edits, kept by the edit: row 2 is a cancel key and takes no name.
        for (int r : {0, 1, 3, 4}) ws->table.setType(r, kCall);
        ws->table.setType(2, QStringLiteral("取消自身"));
        RowsEdit edit;
        edit.firstName = c.first;
        EXPECT_EQ(SetSelectedRows(*ws, {0, 1, 2, 3, 4}, edit), c.ok);
        EXPECT_EQ(prompter.shown.size(), c.ok ? 0u : 1u);
        const std::vector<RelationRow> after = storedRows();
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(after[static_cast<size_t>(r)].name, c.stored[r]) << r;
            EXPECT_EQ(after[static_cast<size_t>(r)].type.isEmpty(), !c.ok) << r;
        }
        // A refused run leaves the table as it was, the unstored type edit included.
        EXPECT_EQ(ws->table.cell(2, ColType), QStringLiteral("取消自身"));
        EXPECT_EQ(ws->table.hasEditedRows(), !c.ok);
    }
}

// A stop after the third row rolls every row back and removes the voice files made so far.
TEST_F(SetRowsTest, AStopRollsBackEveryRowAndItsVoiceFiles) {
    tenLearnedRows();
    openFile(QStringLiteral("f"));
    const std::vector<RelationRow> storedBefore = storedRows();
    std::vector<TransferStatus> reports;
    QObject::connect(ws.get(), &Workspace::transferChanged, [&](const TransferStatus& s) {
        reports.push_back(s);
        if (s.done == 3) ws->requestCancel();
    });
    RowsEdit edit;
    edit.type = kCall;
    edit.voices[2] = slotFile(QStringLiteral("v3.mp3"), 400);
    EXPECT_FALSE(SetSelectedRows(*ws, allTen(), edit));

    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("已取消：10 行中没有保存任何一行，语音文件保持原样。")});
    EXPECT_EQ(storedRows(), storedBefore);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("f/VAVOR_00")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().kind, TransferStatus::Kind::Rows);
    EXPECT_EQ(reports.front().frames, 10);
    EXPECT_FALSE(reports.back().running);
    EXPECT_FALSE(ws->cancelRequested());
    EXPECT_EQ(transferText(reports[2]), QStringLiteral("设置所选行 20%，已设置 2/10 行"));
}

}  // namespace

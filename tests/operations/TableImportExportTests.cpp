/*
 * Moves tables between the store and CSV or JSON files and checks both directions. Most tests
 * store the same three rows, export them with ExportTable and bring the file back under a new name
 * with ImportTable, then compare rows, bytes, settings and voice files. The refusal tests check
 * the message shown and that the store has gained no file. A successful import also makes the new
 * file the current one, so a test that needs the source to be current must open it again. The last
 * test covers the dialogs and questions that come before an import or export.
 */
#include "operations/TableExport.h"
#include "operations/TableImport.h"

#include "common/KeyTypes.h"
#include "common/SettingsKeys.h"
#include "model/TableFile.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarvo {
namespace {

using test::readAll;
using test::writeAll;

// Each row carries the name of its file, so rows of two files are equal only after one set is
// given the other's name. The rows are taken by value, which leaves the caller's list unchanged.
std::vector<RelationRow> renamed(std::vector<RelationRow> rows, const QString& name) {
    for (RelationRow& r : rows) r.fileName = name;
    return rows;
}

class TableImportExportTest : public test::WorkspaceFixture {
protected:
    // A file with the hard texts: GBK characters, empty cells, apostrophes, commas, quotes.
    void storeSource() {
        // 00123 and 12E45 are codes that change if read as numbers: the first loses its zeros, the
        // second becomes a power of ten. The CSV therefore holds them as ="00123" and ="12E45".
        RelationRow call = row(QStringLiteral("00123"), QStringLiteral("1"), kTypeCall);
        call.fileName = QStringLiteral("大厅");
        call.name = QStringLiteral("8'01");
        call.display = kDisplaySteady;
        call.folder = QStringLiteral("VAVOR_00");
        call.mp3Name = QStringLiteral("001.mp3");
        call.noticeVoice = dir.filePath(QStringLiteral("notice, \"one\".mp3"));
        // This file is never created, so an import counts one missing voice.
        call.voices[0] = dir.filePath(QStringLiteral("missing'1.mp3"));
        RelationRow cancel = row(QStringLiteral("00123"), QStringLiteral("2"), kTypeCancelOthers);
        cancel.fileName = call.fileName;
        cancel.cancels = {QStringLiteral("8'01"), QString(), QStringLiteral("包厢"), QString(),
                          QString()};
        // Stored without a type, so its type cell is exported empty; the refusal test relies on
        // that cell when it spoils the line.
        RelationRow learned = row(QStringLiteral("12E45"), QStringLiteral("3"));
        learned.fileName = call.fileName;
        for (const RelationRow& r : {call, cancel, learned}) ASSERT_TRUE(ws->store.InsertRow(r));
        // The notice voice exists: a voice file is built from what follows its first 255 bytes.
        writeAll(call.noticeVoice, test::mp3WithTail("NOTICE"));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(TableImportExportTest, ExportImportExportGivesTheSameFileAndTheSameRows) {
    storeSource();
    for (const char* ext : {".csv", ".json"}) {
        SCOPED_TRACE(ext);
        // The pass before left its imported copy as the current file, so the source is opened
        // again.
        openFile(QStringLiteral("大厅"));
        const QString first = path("first") + ext, second = path("second") + ext;
        // The extension is part of the stored name, which gives each pass a name of its own; a
        // shared one would be refused as already existing in the second pass.
        const QString copy = QStringLiteral("副本") + ext;

        ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), first));
        EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));  // the export changes nothing
        EXPECT_EQ(prompter.shown.back().text, QStringLiteral("表格已导出到 ") + first);

        ASSERT_TRUE(ImportTable(*ws, first, copy));
        EXPECT_EQ(prompter.shown.back().text, QStringLiteral("表格导入成功！"));
        EXPECT_EQ(ws->currentName(), copy);  // the import opens its file
        EXPECT_TRUE(ws->file.isHeldHere(copy));
        EXPECT_EQ(ws->table.rows(), 3);
        EXPECT_EQ(ws->store.SelectFileRows(copy),
                  renamed(ws->store.SelectFileRows(QStringLiteral("大厅")), copy));
        // The voice path that is missing is listed like any other; the row is still there.
        EXPECT_EQ(ws->missing.count(), 1);
        // No voice file unless asked.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(copy + QStringLiteral("/VAVOR_00/001.mp3"))));

        ASSERT_TRUE(ExportTable(*ws, copy, second));
        // Equal bytes although the two stored files have different names: the name is not part of
        // what is exported.
        EXPECT_EQ(readAll(second), readAll(first));
    }
}

TEST_F(TableImportExportTest, RefusalsStoreNothingAndKeepTheCurrentFile) {
    storeSource();
    openFile(QStringLiteral("大厅"));
    ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path("good.csv")));
    const QByteArray good = readAll(path("good.csv"));
    QByteArray faulty = good;
    faulty.replace(",=\"00123\",=\"1\",", ",1.2E+2,1,");  // line 2: scientific notation
    faulty.replace(",=\"12E45\",=\"3\",,", ",=\"12E45\",=\"3\",叫,");  // line 4: no such type
    writeAll(path("faulty.csv"), faulty);
    writeAll(path("good.xlsx"), good);  // CSV text under a spreadsheet's own extension

    struct Case {
        QString file, name, message;
    };
    // The faulty file has to remain the last case, because the checks after the loop read the
    // message it left in the prompter.
    const std::vector<Case> cases = {
        {path("good.csv"), QStringLiteral("大厅"),
         QStringLiteral("所起的文件名已存在，请重新设置！")},
        {path("good.csv"), QString(), QStringLiteral("请填写文件名称再进行操作！")},
        {path("missing.csv"), QStringLiteral("新"), QStringLiteral("无法打开文件")},
        {path("good.xlsx"), QStringLiteral("新"),
         QStringLiteral("只能读取.csv（CSV）和.json（JSON）格式的表格文件")},
        {path("faulty.csv"), QStringLiteral("新"), QStringLiteral("第2行：")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompter.shown.clear();
        EXPECT_FALSE(ImportTable(*ws, c.file, c.name));
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_TRUE(prompter.shown.back().text.contains(c.message))
            << prompter.shown.back().text.toStdString();
        EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
        // Listing the names also shows that no refused import left a file behind.
        EXPECT_EQ(ws->store.ListFileNames(), QStringList{QStringLiteral("大厅")});
    }
    // Every fault at once, one line each.
    const QStringList lines = prompter.shown.back().text.split(QLatin1Char('\n'));
    // One line for each faulty row, 2 and 4, and none for the good row between them.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("第4行：类型")));
    EXPECT_EQ(prompter.shown.back().title, kImportFailedTitle);
}

// The file is read twice, once to check it and once to store its rows: one that changes in
// between (cut short, or a row spoiled in place) stores nothing and says why.
TEST_F(TableImportExportTest, AFileThatChangesBetweenItsCheckAndItsStoreStoresNothing) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 8000; ++i)
        rows.push_back(row(QStringLiteral("%1").arg(i, 5, 16, QLatin1Char('0')).toUpper(),
                           QStringLiteral("1")));
    const QByteArray bytes = encodeTableFile(TableFileFormat::Csv, rows, std::nullopt);
    ASSERT_GT(bytes.size(), 256 * 1024);  // more than one piece
    QByteArray spoiled = bytes;
    const qsizetype at = spoiled.indexOf("=\"01F3F\"");  // row 7,999, line 8,001
    ASSERT_GT(at, 0);
    // G is no hex digit, so the code is invalid, while the 8 bytes replaced by 8 keep the file's
    // size. Only reading the row again can reveal the change.
    spoiled.replace(at, 8, "=\"01F3G\"");
    ASSERT_EQ(spoiled.size(), bytes.size());

    struct Case {
        const char* label;
        QByteArray changedTo;
        QString message;
    };
    const std::vector<Case> cases = {
        {"cut short", bytes.left(bytes.size() / 2), QStringLiteral("无法读取文件")},
        {"a row spoiled in place", spoiled, QStringLiteral("第8001行：")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = path("changing.csv");
        // Restores the good bytes, since the previous case left its changed version under the same
        // name.
        writeAll(file, bytes);
        bool changed = false;
        // The import emits transferChanged while it works, and the first signal is used to rewrite
        // the file under it. The flag limits this to one rewrite, and checking it afterwards
        // proves that the change took place during the import.
        const QMetaObject::Connection hook =
            QObject::connect(ws.get(), &Workspace::transferChanged, [&](const TransferStatus&) {
                if (changed) return;
                changed = true;
                writeAll(file, c.changedTo);
            });
        prompter.shown.clear();
        // Starts as the opposite of the expected result, so Refused can only have been set by
        // ImportTable.
        ImportOutcome outcome = ImportOutcome::Imported;
        EXPECT_FALSE(ImportTable(*ws, file, QStringLiteral("新"), {}, &outcome));
        // The lambda refers to locals of this pass, while the workspace lives on; a connection
        // left in place would use them after they are gone.
        QObject::disconnect(hook);
        EXPECT_TRUE(changed);
        EXPECT_EQ(outcome, ImportOutcome::Refused);
        EXPECT_FALSE(ws->store.ListFileNames().contains(QStringLiteral("新")));
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_TRUE(prompter.shown.back().text.contains(c.message))
            << prompter.shown.back().text.toStdString();
        EXPECT_EQ(prompter.shown.back().title, kImportFailedTitle);
    }
}

TEST_F(TableImportExportTest, ExportRefusesANameThatIsNeitherCsvNorJson) {
    storeSource();
    // The last extension decides, so t.csv.txt is refused; its case does not matter, as t.CSV is
    // accepted at the end.
    for (const char* name : {"t.xlsx", "t.ods", "t", "t.csv.txt"}) {
        SCOPED_TRACE(name);
        prompter.shown.clear();
        EXPECT_FALSE(ExportTable(*ws, QStringLiteral("大厅"), path(name)));
        EXPECT_FALSE(QFileInfo::exists(path(name)));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, unwritableTableFileMessage(path(name)));
        EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral(".csv")));
        EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral(".json")));
    }
    EXPECT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path("t.CSV")));
}

TEST_F(TableImportExportTest, VoicesAndParametersOnlyWhenAsked) {
    storeSource();
    // Sound is 2 when the table is exported and 7 afterwards. A plain import must leave 7, and one
    // that asks for the parameters must bring back 2. JSON is used because the CSV form holds no
    // parameters.
    settings.writeInt(keys::kScreen, keys::kSound, 2);
    ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path("t.json")));
    settings.writeInt(keys::kScreen, keys::kSound, 7);
    const QString soundKey = keys::kScreen + QLatin1Char('/') + keys::kSound;

    ASSERT_TRUE(ImportTable(*ws, path("t.json"), QStringLiteral("一")));
    EXPECT_EQ(settings.values.value(soundKey).toInt(), 7);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("一/VAVOR_00/001.mp3"))));

    ASSERT_TRUE(ImportTable(*ws, path("t.json"), QStringLiteral("二"),
                            ImportOptions{.buildVoices = true, .withParameters = true}));
    EXPECT_EQ(settings.values.value(soundKey).toInt(), 2);
    // The path is the stored file's name, then the row's folder and MP3 name. The missing first
    // voice neither stops the import nor adds bytes, so only the notice voice's part is left.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("二/VAVOR_00/001.mp3"))), "NOTICE");
    // The rows are stored as the file holds them, whatever the voices gave.
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("二")),
              renamed(ws->store.SelectFileRows(QStringLiteral("大厅")), QStringLiteral("二")));
}

// Voice files to build from a voice path that is no MP3 file: the import is refused before
// anything is stored, naming the row's line, the slot and the file. Without the build the rows
// are imported as they are.
TEST_F(TableImportExportTest, ANonMp3VoicePathRefusesAnImportThatBuildsVoices) {
    storeSource();
    ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path("t.csv")));
    const QString notice = dir.filePath(QStringLiteral("notice, \"one\".mp3"));
    // The table holds the voice's path and not its sound, so the import meets this text even
    // though the export came earlier.
    writeAll(notice, "plain text, no frame\n");
    prompter.shown.clear();
    EXPECT_FALSE(
        ImportTable(*ws, path("t.csv"), QStringLiteral("一"), ImportOptions{.buildVoices = true}));
    // The whole list is compared: one message, about the notice voice only. The voice path with no
    // file behind it is not reported as a bad MP3.
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("第2行：提示音的文件") + notice +
                          QStringLiteral("不是MP3文件（其中没有MPEG音频帧），未存储任何数据！")});
    EXPECT_EQ(prompter.shown.back().title, kImportFailedTitle);
    EXPECT_EQ(ws->store.ListFileNames(), QStringList{QStringLiteral("大厅")});
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("一"))).exists());

    EXPECT_TRUE(ImportTable(*ws, path("t.csv"), QStringLiteral("二")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("二")).size(), 3u);
}

TEST_F(TableImportExportTest, AnUnwritableExportIsReportedWithItsCause) {
    storeSource();
    // The folder's name ends in .csv, so it passes the check on the extension and the export fails
    // only when it writes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    EXPECT_FALSE(ExportTable(*ws, QStringLiteral("大厅"), path("folder.csv")));  // a folder
    EXPECT_TRUE(prompter.shown.back().text.startsWith(QStringLiteral("表格文件写入失败：")));
    EXPECT_EQ(prompter.shown.back().icon, MsgIcon::Error);
}

// The window's flow: the save dialog for the current file, and the questions of an import.
TEST_F(TableImportExportTest, TheWindowAsksForThePathAndTheOptions) {
    // Must run before a file is opened, as it checks the export without a current file.
    EXPECT_FALSE(ExportCurrentTable(*ws));  // no current file: said so, no dialog
    EXPECT_TRUE(files.filters.isEmpty());
    EXPECT_EQ(prompter.shown.size(), 1u);

    storeSource();
    openFile(QStringLiteral("大厅"));
    // The answers are used in order: the first call is cancelled, the second gets a path.
    files.saveAnswers = {QString(), path("w.json")};
    EXPECT_FALSE(ExportCurrentTable(*ws));  // cancelled
    ASSERT_TRUE(ExportCurrentTable(*ws));
    // One entry for each dialog shown. Exactly two means the call without a current file opened
    // none.
    EXPECT_EQ(files.filters, (QStringList{kTableFileFilter, kTableFileFilter}));
    EXPECT_TRUE(readAll(path("w.json")).contains("\"code\": \"12E45\""));

    files.openAnswers = {path("w.json")};
    EXPECT_EQ(AskTableImportPath(*ws), path("w.json"));

    // No expected options means the user cancelled; questions is the number of prompts shown up to
    // then.
    struct Case {
        const char* file;
        std::deque<MsgResult> answers;
        std::optional<ImportOptions> expected;
        int questions;
    };
    // The options are listed as buildVoices, then withParameters. Yes followed by Cancel gives no
    // options at all, so the first answer is dropped. This test writes neither t.json nor t.csv:
    // the name alone decides whether the second question is asked.
    const std::vector<Case> cases = {
        {"t.json", {MsgResult::Yes, MsgResult::No}, ImportOptions{true, false}, 2},
        {"t.json", {MsgResult::No, MsgResult::Yes}, ImportOptions{false, true}, 2},
        {"t.json", {MsgResult::Yes, MsgResult::Cancel}, std::nullopt, 2},
        {"t.csv", {MsgResult::Yes}, ImportOptions{true, false}, 1},  // CSV has no parameters
        {"t.csv", {MsgResult::Cancel}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompter.shown.clear();
        prompter.answers = c.answers;
        const std::optional<ImportOptions> got = AskImportOptions(*ws, path(c.file));
        // Fatal on a mismatch, because both optionals are dereferenced below on the strength of
        // this check.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->buildVoices, c.expected->buildVoices);
            EXPECT_EQ(got->withParameters, c.expected->withParameters);
        }
        // Also fatal, since the prompts are then read by index.
        ASSERT_EQ(int(prompter.shown.size()), c.questions);
        EXPECT_EQ(prompter.shown[0].text, kBuildVoicesQuestion);
        if (c.questions == 2) {
            EXPECT_EQ(prompter.shown[1].text, kParametersQuestion);
        }
    }
}

}  // namespace
}  // namespace zarvo

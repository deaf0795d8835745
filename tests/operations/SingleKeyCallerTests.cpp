#include "common/KeyTypes.h"
#include "common/SettingsKeys.h"
#include "model/CorrespondenceTable.h"
#include "operations/CallerLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/HostBackup.h"
#include "operations/HostFixture.h"
#include "operations/TableDownload.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableVerification.h"
#include "protocol/TableImage.h"
#include "protocol/TableRecord.h"

namespace zarvo::test {
namespace {

// Callers learned with the key count "1": each key is its feature code's sixth digit, any
// hexadecimal digit. Such a site goes through every step a table takes.
class SingleKeyCallerTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        settings.values.remove(keys::kZarvo + QLatin1Char('/') + keys::kBackupHost);
    }

    // Learns each feature code on the simulated host with the key count "1", then makes each
    // learned row a call with a display text of its own and stores it with 设置对应关系.
    void learnAndSet(const QStringList& featureCodes) {
        openFile(QStringLiteral("大厅"));
        ws->keyCountText = QStringLiteral("1");
        for (const QString& feature : featureCodes) {
            ASSERT_TRUE(host->queueKeyPress(feature));
            ASSERT_EQ(LearnCaller(*ws), 1) << prompter.texts().join('|').toStdString();
        }
        ASSERT_EQ(ws->table.rows(), featureCodes.size());
        for (int r = 0; r < ws->table.rows(); ++r) {
            ASSERT_TRUE(ws->table.setType(r, kTypeCall));
            ASSERT_TRUE(ws->table.setName(
                r, QStringLiteral("K") + ws->table.row(r).key + QString::number(r)));
            ASSERT_TRUE(SetCorrespondence(*ws, r)) << prompter.texts().join('|').toStdString();
        }
    }

    std::vector<RelationRow> stored(const QString& name) const {
        return ws->store.SelectFileRows(name);
    }

    // The host's records, read back as an upload reads them.
    std::vector<RelationRow> hostRows() const {
        const QByteArray image = host->tableImage();
        std::vector<RelationRow> out;
        for (qsizetype at = TableImage::kBlockSize; at + TableImage::kBlockSize <= image.size();
             at += TableImage::kBlockSize) {
            out.push_back(TableRecord::decode(
                reinterpret_cast<const quint8*>(image.constData() + at), QString()));
        }
        return out;
    }

    static QStringList keysOf(const std::vector<RelationRow>& rows) {
        QStringList out;
        for (const RelationRow& r : rows) out << r.code + r.key;
        return out;
    }
};

const QStringList kFeatureCodes = {"1A2B30", "1A2B4A", "1A2B5C", "1A2B6F", "1A2B75"};

TEST_F(SingleKeyCallerTest, HexadecimalKeysAreCheckedSentExportedAndRestored) {
    learnAndSet(kFeatureCodes);
    EXPECT_EQ(column(ColKey), (QStringList{"0", "A", "C", "F", "5"}));
    const std::vector<RelationRow> site = stored(QStringLiteral("大厅"));
    EXPECT_EQ(keysOf(site), kFeatureCodes);

    // The check finds nothing; the download sends every row with its key.
    const TableCheckResult check = CheckStoredTable(*ws, QStringLiteral("大厅"));
    EXPECT_TRUE(check.problems.empty())
        << check.messages(TableCheckProblem::Severity::Error).join('\n').toStdString();
    prompter.shown.clear();
    ASSERT_TRUE(DownloadTable(*ws)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("成功下发数据！")});
    const std::vector<RelationRow> sent = hostRows();
    EXPECT_EQ(keysOf(sent), kFeatureCodes);
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].name, site[i].name) << i;

    // Exported and imported again, in both formats, the rows come back as they were.
    for (const QString& ext : {QStringLiteral(".csv"), QStringLiteral(".json")}) {
        SCOPED_TRACE(ext.toStdString());
        const QString path = dir.filePath(QStringLiteral("大厅") + ext);
        const QString copy = QStringLiteral("副本") + ext;
        ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path));
        ASSERT_TRUE(ImportTable(*ws, path, copy)) << prompter.texts().join('|').toStdString();
        std::vector<RelationRow> back = stored(copy);
        for (RelationRow& r : back) r.fileName = QStringLiteral("大厅");
        EXPECT_EQ(back, site);
    }

    // The next download backs the host up first; that backup restores the table as it was.
    openFile(QStringLiteral("大厅"));
    ASSERT_TRUE(ws->table.setName(1, QStringLiteral("NEW")));
    ASSERT_TRUE(SetCorrespondence(*ws, 1));
    clock.advance(2000);
    ASSERT_TRUE(DownloadTable(*ws)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(hostRows()[1].name, QStringLiteral(" new"));
    const QStringList backups = ListHostBackups(ws->programFolder);
    ASSERT_EQ(backups.size(), 2);  // the newest first: the one taken before this download
    ASSERT_TRUE(
        ImportTable(*ws, hostBackupPath(ws->programFolder, backups[0]), QStringLiteral("恢复")))
        << prompter.texts().join('|').toStdString();
    const std::vector<RelationRow> restored = stored(QStringLiteral("恢复"));
    EXPECT_EQ(keysOf(restored), kFeatureCodes);
    ASSERT_EQ(restored.size(), sent.size());
    for (size_t i = 0; i < restored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(restored[i].type, kTypeCall);
        EXPECT_EQ(restored[i].name, site[i].name);
    }
    EXPECT_TRUE(CheckStoredTable(*ws, QStringLiteral("恢复")).problems.empty());
}

}  // namespace
}  // namespace zarvo::test

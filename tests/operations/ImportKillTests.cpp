#include "operations/TableImport.h"

#include "model/TableFile.h"
#include "operations/WorkspaceFixture.h"

#include <QFile>

#include <sqlite3.h>

#include <csignal>

namespace zarvo::test {
namespace {

constexpr int kRows = 40;

// The store's steps left until the running process kills itself.
int g_stepsLeft = 0;

int killAtStep(void*) {
    if (--g_stepsLeft == 0) raise(SIGKILL);
    return 0;
}

// An import is killed (SIGKILL, as a crash or a power cut would stop it) after 1, 2, 3, ...
// steps of the store's statements, until one runs to its end. Every time the database then holds
// all of the file's rows or none of them.
class ImportKillTest : public WorkspaceFixture {
protected:
    // Runs the import of path under name in a child process of its own, with its own
    // connection, killed after steps steps of the store. True when it was killed.
    bool importKilledAt(const QString& path, const QString& name, int steps) {
        return killedInChild([&](Workspace& child) {
            g_stepsLeft = steps;
            sqlite3_progress_handler(child.store.database().handle(), 1, killAtStep, nullptr);
            return ImportTable(child, path, name);
        });
    }
};

TEST_F(ImportKillTest, TheDatabaseHoldsAllOfItOrNone) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < kRows; ++i) {
        RelationRow r;
        r.code = QStringLiteral("%1").arg(i / 4, 5, 16, QLatin1Char('0')).toUpper();
        r.key = QString::number(i % 4 + 1);
        r.type = QStringLiteral("呼叫");
        r.name = QString::number(i);
        r.voices[0] = QStringLiteral("/v/%1.mp3").arg(i);
        rows.push_back(r);
    }
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeTableFile(TableFileFormat::Csv, rows, std::nullopt));
    }

    int killedEmpty = 0, killedWhole = 0;
    bool finished = false;
    for (int steps = 1; steps < 100000 && !finished; steps += 1 + steps / 16) {
        SCOPED_TRACE(steps);
        const QString name = QStringLiteral("k%1").arg(steps);
        const bool killed = importKilledAt(path, name, steps);
        const std::vector<RelationRow> stored = ws->store.SelectFileRows(name);
        if (stored.empty()) {
            EXPECT_TRUE(killed);
            ++killedEmpty;
            continue;
        }
        ASSERT_EQ(stored.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            RelationRow expected = rows[i];
            expected.fileName = name;
            EXPECT_EQ(stored[i], expected);
        }
        if (killed)
            ++killedWhole;
        else
            finished = true;
    }
    EXPECT_TRUE(finished);
    // Kills before, inside and after the transaction were all reached.
    EXPECT_GT(killedEmpty, 10);
    EXPECT_GT(killedWhole, 0);
    // The other connection's view: no import left a half file behind.
    for (const QString& name : ws->store.ListFileNames())
        EXPECT_EQ(ws->store.SelectFileRows(name).size(), size_t(kRows)) << name.toStdString();
}

}  // namespace
}  // namespace zarvo::test

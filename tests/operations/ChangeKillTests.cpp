// Changes of whole configuration files and edits over many rows, killed (SIGKILL, in a child
// process of their own) at every step between their store and file changes; the start-up's
// FinishInterruptedChanges then leaves each one wholly as it was or wholly done.
#include "operations/ChangeJournal.h"
#include "operations/ConfigFileManagement.h"
#include "operations/SelectedRowsSetter.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>

namespace zarvo::test {
namespace {

std::vector<RelationRow> renamed(std::vector<RelationRow> rows, const QString& name) {
    for (RelationRow& r : rows) r.fileName = name;
    return rows;
}

class ChangeKillTest : public WorkspaceFixture {
protected:
    // Runs change in a child process, killed at its step-th step. True when it was killed
    // there; false when it ran to its end first.
    bool runKilledAt(const std::function<bool(Workspace&)>& change, int step) {
        return killedInChild([&](Workspace& child) {
            int left = step;
            ChangeJournal::setStepHook([&left](const char*) {
                if (--left == 0) raise(SIGKILL);
            });
            return change(child);
        });
    }

    // A file with two rows and a voice folder holding one file.
    void seed(const QString& name) {
        for (const QString& code : {QStringLiteral("00123"), QStringLiteral("00124")}) {
            RelationRow r = row(code, QStringLiteral("1"), QStringLiteral("呼叫"));
            r.fileName = name;
            r.folder = QStringLiteral("VAVOR_00");
            r.mp3Name = QStringLiteral("001.mp3");
            ASSERT_TRUE(ws->store.InsertRow(r));
        }
        writeAll(voice(name), "voice");
    }
    QString voice(const QString& name) const {
        return dir.filePath(name + QStringLiteral("/VAVOR_00/001.mp3"));
    }
    bool exists(const QString& name) const { return QFileInfo::exists(dir.filePath(name)); }

    // Nothing of a change is left over: no journal, no folder set aside, no marker row.
    void expectNothingPending() {
        EXPECT_EQ(QDir(dir.path())
                      .entryList({QStringLiteral(".change-*"), QStringLiteral(".copy-*"),
                                  QStringLiteral(".remove-*")},
                                 QDir::AllEntries | QDir::Hidden),
                  QStringList());
        EXPECT_TRUE(ws->store.SelectFileRows(QString()).empty());
    }
};

TEST_F(ChangeKillTest, RenameCopyAndRemoveAreWholeAfterAKillAnywhere) {
    struct Case {
        const char* what;
        std::function<bool(Workspace&, const QString&, const QString&)> change;
        // Whether the state of names (from, to) is the one before the change, or after it.
        std::function<bool(const QString&, const QString&, const std::vector<RelationRow>&)> before,
            after;
    };
    const std::vector<Case> cases = {
        {"rename",
         [](Workspace& w, const QString& f, const QString& t) { return RenameConfigFile(w, f, t); },
         [&](const QString& f, const QString& t, const std::vector<RelationRow>& rows) {
             return ws->store.SelectFileRows(f) == rows && ws->store.SelectFileRows(t).empty() &&
                    readAllOrNone(voice(f)) == "voice" && !exists(t);
         },
         [&](const QString& f, const QString& t, const std::vector<RelationRow>& rows) {
             return ws->store.SelectFileRows(f).empty() &&
                    ws->store.SelectFileRows(t) == renamed(rows, t) &&
                    readAllOrNone(voice(t)) == "voice" && !exists(f);
         }},
        {"copy",
         [](Workspace& w, const QString& f, const QString& t) { return CopyConfigFile(w, f, t); },
         [&](const QString& f, const QString& t, const std::vector<RelationRow>& rows) {
             return ws->store.SelectFileRows(f) == rows && ws->store.SelectFileRows(t).empty() &&
                    readAllOrNone(voice(f)) == "voice" && !exists(t);
         },
         [&](const QString& f, const QString& t, const std::vector<RelationRow>& rows) {
             return ws->store.SelectFileRows(f) == rows &&
                    ws->store.SelectFileRows(t) == renamed(rows, t) &&
                    readAllOrNone(voice(f)) == "voice" && readAllOrNone(voice(t)) == "voice";
         }},
        {"remove",
         [](Workspace& w, const QString& f, const QString&) { return RemoveConfigFile(w, f); },
         [&](const QString& f, const QString&, const std::vector<RelationRow>& rows) {
             return ws->store.SelectFileRows(f) == rows && readAllOrNone(voice(f)) == "voice";
         },
         [&](const QString& f, const QString&, const std::vector<RelationRow>&) {
             return ws->store.SelectFileRows(f).empty() && !exists(f);
         }},
    };
    prompter.answers = {MsgResult::Ok};  // the child's answer to remove's question
    for (const Case& c : cases) {
        int killedBefore = 0, killedAfter = 0;
        bool finished = false;
        for (int step = 1; step < 20 && !finished; ++step) {
            SCOPED_TRACE(std::string(c.what) + " killed at step " + std::to_string(step));
            const QString from = QStringLiteral("%1-从%2").arg(c.what).arg(step);
            const QString to = QStringLiteral("%1-到%2").arg(c.what).arg(step);
            seed(from);
            const std::vector<RelationRow> rows = ws->store.SelectFileRows(from);
            const bool killed =
                runKilledAt([&](Workspace& w) { return c.change(w, from, to); }, step);
            FinishInterruptedChanges(ws->programFolder);
            expectNothingPending();
            const bool isBefore = c.before(from, to, rows), isAfter = c.after(from, to, rows);
            EXPECT_TRUE(isBefore || isAfter);
            if (!killed) {
                EXPECT_TRUE(isAfter);
                finished = true;
            } else {
                killedBefore += isBefore;
                killedAfter += isAfter;
            }
        }
        EXPECT_TRUE(finished) << c.what;
        // Kills before the commit and after it were both reached.
        EXPECT_GE(killedBefore, 2) << c.what;
        EXPECT_GE(killedAfter, 2) << c.what;
    }
}

// A kill while an edit over many rows replaces their voice files: once the start-up has run,
// the rows and the voice files are both as before, or both as after the edit.
TEST_F(ChangeKillTest, AnEditOverManyRowsIsWholeAfterAKillAnywhere) {
    constexpr int kRows = 6;
    ws->file.open(QStringLiteral("f"), CurrentFile::Lock::None);
    for (int i = 0; i < kRows; ++i) {
        RelationRow r =
            row(QStringLiteral("0A3F7"), QString::number(i + 1), QStringLiteral("呼叫"));
        r.fileName = QStringLiteral("f");
        r.folder = QStringLiteral("VAVOR_00");
        r.mp3Name = QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    ws->file.close();
    const std::vector<RelationRow> rowsBefore = ws->store.SelectFileRows(QStringLiteral("f"));
    auto mp3 = [&](int i) {
        return dir.filePath(QStringLiteral("f/VAVOR_00/%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    };
    // Row 5 had no voice file yet.
    auto restore = [&] {
        for (const RelationRow& r : rowsBefore)
            ASSERT_TRUE(ws->store.UpdateRow(r.code, r.key, r.fileName, r));
        for (int i = 0; i < kRows - 1; ++i) writeAll(mp3(i), "old " + QByteArray::number(i));
        QFile::remove(mp3(kRows - 1));
    };
    auto voices = [&] {
        QList<QByteArray> out;
        for (int i = 0; i < kRows; ++i) out << readAllOrNone(mp3(i));
        return out;
    };
    const QString slot = dir.filePath(QStringLiteral("new.mp3"));
    writeAll(slot, mp3WithTail(QByteArray(700 - 255, 'n')));
    auto setAll = [&](Workspace& w) {
        if (!w.file.open(QStringLiteral("f"))) return false;
        LoadTable(w);
        RowsEdit edit;
        edit.displayMode = QStringLiteral("闪烁");
        edit.voices[0] = slot;
        std::vector<int> rows;
        for (int i = 0; i < kRows; ++i) rows.push_back(i);
        return SetSelectedRows(w, rows, edit);
    };

    restore();
    const QList<QByteArray> voicesBefore = voices();
    ASSERT_FALSE(runKilledAt(setAll, 1000));
    const std::vector<RelationRow> rowsAfter = ws->store.SelectFileRows(QStringLiteral("f"));
    const QList<QByteArray> voicesAfter = voices();
    ASSERT_NE(rowsAfter, rowsBefore);
    for (int i = 0; i < kRows; ++i) ASSERT_NE(voicesAfter[i], voicesBefore[i]);

    int killedBefore = 0, killedAfter = 0;
    bool finished = false;
    for (int step = 1; step < 40 && !finished; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        restore();
        const bool killed = runKilledAt(setAll, step);
        FinishInterruptedChanges(ws->programFolder);
        expectNothingPending();
        const std::vector<RelationRow> rows = ws->store.SelectFileRows(QStringLiteral("f"));
        const QList<QByteArray> now = voices();
        const bool isBefore = rows == rowsBefore && now == voicesBefore;
        const bool isAfter = rows == rowsAfter && now == voicesAfter;
        EXPECT_TRUE(isBefore || isAfter);
        // No kept copy is left beside the voice files.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("f/VAVOR_00")))
                      .entryList({QStringLiteral("*.zarvo-kept")}, QDir::Files | QDir::Hidden),
                  QStringList());
        if (!killed) {
            EXPECT_TRUE(isAfter);
            finished = true;
        } else {
            killedBefore += isBefore;
            killedAfter += isAfter;
        }
    }
    EXPECT_TRUE(finished);
    // Kills after some files were replaced (before the commit) and after the commit.
    EXPECT_GE(killedBefore, kRows);
    EXPECT_GE(killedAfter, 2);
}

// A change another running copy is making is left alone: its names are locked.
TEST_F(ChangeKillTest, AChangeInProgressElsewhereIsLeftAlone) {
    seed(QStringLiteral("甲"));
    std::unique_ptr<ChangeJournal> journal = ChangeJournal::start(
        ws->programFolder,
        {ChangeJournal::Kind::Rename, QStringLiteral("甲"), QStringLiteral("乙"), {}, true},
        nullptr);
    ASSERT_TRUE(journal);
    ws->file.open(QStringLiteral("乙"));  // held by this copy as if the change were running
    EXPECT_EQ(FinishInterruptedChanges(ws->programFolder), 0);
    EXPECT_TRUE(QFileInfo::exists(journal->journalPath()));
    ws->file.close();
    EXPECT_EQ(FinishInterruptedChanges(ws->programFolder), 1);
    EXPECT_FALSE(QFileInfo::exists(journal->journalPath()));
    EXPECT_EQ(readAllOrNone(voice(QStringLiteral("甲"))),
              "voice");  // never committed: nothing moved
}

}  // namespace
}  // namespace zarvo::test

#include "operations/AllTablesBackup.h"

#include "common/RegularFile.h"
#include "model/AllTablesJson.h"
#include "model/ConfigFileLock.h"
#include "operations/SaveDialog.h"
#include "operations/TableImport.h"
#include "operations/TableWork.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zarvo {

namespace {

void showProblems(Workspace& ws, const std::vector<TableFileProblem>& problems) {
    QStringList lines;
    for (const TableFileProblem& p : problems) lines << p.message();
    ws.prompter.show(lines.join(QLatin1Char('\n')), kImportFailedTitle, MsgIcon::Error);
}

// The names a restore may not take, and the locks of those it took, held until its rows are
// stored so that no window starts a new file of that name meanwhile.
class FreeNames {
public:
    explicit FreeNames(Workspace& ws) : m_ws(ws) {
        const QStringList stored = ws.store.ListFileNames();
        m_taken = QSet<QString>(stored.begin(), stored.end());
    }

    // name when it is free, else the first free "name(N)" from N = 2; empty when no lock can be
    // had for any (a run of names all open elsewhere, which does not end).
    QString take(const QString& name) {
        for (int n = 1; n < 10000; ++n) {
            const QString candidate = n == 1 ? name : QStringLiteral("%1(%2)").arg(name).arg(n);
            if (m_taken.contains(candidate) || candidate == m_ws.currentName() ||
                QFileInfo::exists(m_ws.programFolder + candidate))
                continue;
            auto lock = std::make_unique<ConfigFileLock>(m_ws.programFolder);
            if (!lock->acquire(candidate)) continue;
            m_taken.insert(candidate);
            m_locks.push_back(std::move(lock));
            return candidate;
        }
        return {};
    }

private:
    Workspace& m_ws;
    QSet<QString> m_taken;
    std::vector<std::unique_ptr<ConfigFileLock>> m_locks;
};

}  // namespace

bool ExportAllTables(Workspace& ws, const QString& path) {
    if (path.isEmpty()) return false;
    const QStringList names = ws.store.ListFileNames();
    int total = 0;
    for (const QString& name : names) total += countFileRows(ws.store, name);

    // Each row is written as it is read: no file is ever held whole.
    TableWork work(ws, TransferStatus::Kind::ExportAll, std::max(1, total));
    AllTablesJsonWriter writer;
    StepFile out(path);
    out.write(writer.head());
    bool read = true;
    bool stopped = false;
    int done = 0;
    for (const QString& name : names) {
        out.write(writer.beginTable(name));
        read = read && ws.store.VisitFileRows(name, [&](RelationRow&& r) {
            if (stopped || out.failed()) return;
            out.write(writer.row(r));
            // A stop before the last row keeps the old file.
            ++done;
            if (!work.step() && done < total) stopped = true;
        });
        if (stopped || !read || out.failed()) break;
        out.write(writer.endTable());
    }
    if (stopped) {
        out.cancel();
        work.stopped();
        return false;
    }
    const bool written = read && out.write(writer.tail()) && out.commit();
    work.finish();
    if (!read) {
        out.cancel();
        ws.reportStoreFailure();
        return false;
    }
    if (!written) {
        ws.prompter.show(
            QCoreApplication::translate("AllTablesBackup", "备份文件写入失败：%1（%2）")
                .arg(path, out.failureCause()),
            kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.prompter.show(
        QCoreApplication::translate("AllTablesBackup", "已备份 %1 个配置文件。").arg(names.size()),
        kAppTitle);
    return true;
}

bool ImportAllTables(Workspace& ws, const QString& path) {
    if (path.isEmpty()) return false;
    RegularFile file;
    std::optional<QByteArray> bytes;
    if (file.open(path) == RegularFile::Status::Ok && file.size() <= kAllTablesSizeLimit)
        bytes = file.readRest();
    if (!bytes) {
        showProblems(
            ws,
            {{0, QCoreApplication::translate("AllTablesBackup", "无法读取文件：%1").arg(path)}});
        return false;
    }
    // The document is read twice, none of its rows kept: once for its faults and names, once
    // more to store the rows under the names given.
    QStringList names;
    const AllTablesReading checked = readAllTablesJson(
        *bytes, [&names](const QString& name) { names << name; }, nullptr);
    if (!checked.ok()) {
        showProblems(ws, checked.problems);
        return false;
    }

    FreeNames freeNames(ws);
    QStringList given;
    for (QString& name : names) {
        const QString taken = freeNames.take(name);
        if (taken.isEmpty()) {
            ws.prompter.show(
                QCoreApplication::translate("AllTablesBackup", "找不到可用于 %1 的文件名称。")
                    .arg(name),
                kAppTitle, MsgIcon::Error);
            return false;
        }
        if (taken != name)
            given << QCoreApplication::translate("AllTablesBackup", "%1 → %2").arg(name, taken);
        name = taken;
    }

    const int rows = checked.rows;
    TableWork work(ws, TransferStatus::Kind::ImportAll, rows);
    bool stored = ws.store.beginTransaction();
    bool stopped = false;
    int table = -1;
    int done = 0;
    readAllTablesJson(
        *bytes, [&table](const QString&) { ++table; },
        [&](RelationRow&& r, int) {
            if (!stored || stopped) return;
            r.fileName = names[table];
            stored = ws.store.InsertRow(r);
            // A stop before the commit keeps none of the rows.
            if (stored && !work.step() && ++done < rows) stopped = true;
        });
    if (stopped) {
        ws.store.rollback();
        work.stopped();
        return false;
    }
    stored = stored && ws.store.commit();
    work.finish();
    if (!stored) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
    }
    QString message =
        QCoreApplication::translate("AllTablesBackup", "已恢复 %1 个配置文件。").arg(names.size());
    if (!given.isEmpty())
        message +=
            QLatin1Char('\n') +
            QCoreApplication::translate("AllTablesBackup", "以下文件名称已被占用，已改用新名称：") +
            QLatin1Char('\n') + given.join(QLatin1Char('\n'));
    ws.prompter.show(message, kAppTitle);
    return true;
}

QString AskAllTablesPath(Workspace& ws, bool save) {
    return save ? AskSavePath(ws, SavedKind::AllTables, kAllTablesFilter, QStringLiteral("json"))
                : ws.files.openFile(kAllTablesFilter, QStringLiteral("json"));
}

}  // namespace zarvo

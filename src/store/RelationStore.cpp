#include "store/RelationStore.h"

#include "common/RelationColumns.h"
#include "common/WriteFailure.h"

#include <sqlite3.h>

#include <QCoreApplication>

#include <cerrno>

namespace zarvo {

namespace {

// A column's name in SQL: Key is a keyword.
QString sqlName(const RelationColumn& c) {
    const QString name = QLatin1String(c.storeName);
    return name == QLatin1String("Key") ? QStringLiteral("\"Key\"") : name;
}

// The columns every Select reads, in stored order; visit() relies on the positions.
QString columnList(bool withFileName = true) {
    QStringList names;
    for (const RelationColumn& c : kRelationColumns) {
        if (withFileName || QLatin1String(c.storeName) != QLatin1String("FileName"))
            names << sqlName(c);
    }
    return names.join(QStringLiteral(", "));
}

const QString kColumns = columnList();
constexpr int kColumnCount = kRelationColumnCount;

const QString kTableOrder = QStringLiteral(" ORDER BY id, Code, FileName, \"Key\"");

// A file's rows are read in the order they were stored (by id). This index gives them in that
// order; without it, every read of a whole file sorts all of its rows first. It also holds the
// caller code, so the codes of a file in table order come from the index alone.
const QString kOrderIndex = QStringLiteral("Relation_FileOrder");
const QString kCreateOrderIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS Relation_FileOrder ON Relation (FileName, id, Code);");

QString createTableSql() {
    QString sql =
        QStringLiteral("CREATE TABLE IF NOT EXISTS Relation (id INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const RelationColumn& c : kRelationColumns)
        sql += QStringLiteral(", ") + sqlName(c) + QStringLiteral(" TEXT");
    return sql + QStringLiteral(");");
}

const QString kCreateSchema =
    QStringLiteral("BEGIN IMMEDIATE;") + createTableSql() +
    // Every statement selects by FileName, most also by Code and Key.
    QStringLiteral(
        "CREATE INDEX IF NOT EXISTS Relation_File ON Relation (FileName, Code, \"Key\");") +
    kCreateOrderIndex + QStringLiteral("COMMIT;");

QString placeholders(int first, int count) {
    QStringList p;
    for (int i = first; i < first + count; ++i) p << QStringLiteral("?%1").arg(i);
    return p.join(QStringLiteral(", "));
}

// The values of the columns that pass `take`, in stored order.
template <class Take>
QStringList valuesOf(const RelationRow& v, Take take) {
    QStringList list;
    for (const RelationColumn& c : kRelationColumns)
        if (take(c)) list << c.of(v);
    return list;
}

// What an update writes: everything but the row's identity.
bool isHeld(const RelationColumn& c) {
    return !c.identity;
}

// What a table upload stores: what the host holds, and the file name.
bool isUploaded(const RelationColumn& c) {
    return c.onHost || QLatin1String(c.storeName) == QLatin1String("FileName");
}

}  // namespace

RelationStore::~RelationStore() {
    close();
}

bool RelationStore::open(const QString& dbPath, const QByteArray& password, QString* error) {
    close();
    m_path = dbPath;
    QString why;
    const bool connected = m_db.open(dbPath, password, &why);
    return setUp(connected, true, why, error);
}

bool RelationStore::openBeside(const RelationStore& open, QString* error) {
    close();
    m_path = open.m_path;
    QString why;
    const bool connected = m_db.openBeside(open.m_db, &why);
    return setUp(connected, false, why, error);
}

bool RelationStore::setUp(bool connected, bool makesSchema, QString why, QString* error) {
    bool ok = connected;
    // Every page read is decrypted; a cache that holds the pages of a file of some thousand
    // rows keeps its reloads from reading and decrypting them again. A bigger file passes
    // through it: its pages cost memory beyond the cache, never more.
    if (ok) ok = m_db.exec(QStringLiteral("PRAGMA cache_size = -8192"), &why);
    if (ok && makesSchema && !m_db.hasTable(QStringLiteral("Relation"))) ok = createSchema(&why);
    if (ok && makesSchema) ok = addMissingColumns(&why);
    // A database made before the order index gets it now. One that cannot be written now
    // (read-only, or busy in another program) is read without it: slower, nothing else.
    if (ok && makesSchema && !m_db.hasIndex(kOrderIndex)) m_db.exec(kCreateOrderIndex);
    if (ok) ok = prepareAll(&why);
    if (!ok) {
        close();
        m_lastError = why;
    }
    if (error) *error = why;
    return ok;
}

void RelationStore::close() {
    // The temporary tables of a recording go with the connection.
    m_recording = false;
    m_rowQuery.close();
    m_sizeHints = {};
    for (auto& s : m_statements) s.finalize();
    m_db.close();
}

bool RelationStore::createSchema(QString* error) {
    if (m_db.exec(kCreateSchema, error)) return true;
    if (m_db.inTransaction()) m_db.exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool RelationStore::addMissingColumns(QString* error) {
    Statement names;
    if (!names.prepare(m_db, QStringLiteral("PRAGMA table_info(Relation)"), error)) return false;
    QStringList present;
    Statement::Step s;
    while ((s = names.step()) == Statement::Step::Row) present << names.columnText(1);
    if (s == Statement::Step::Error) {
        if (error) *error = names.errorMessage();
        return false;
    }
    names.finalize();
    // A database made before a column was added gets it, empty (NULL) in every row.
    for (const RelationColumn& c : kRelationColumns) {
        if (present.contains(QLatin1String(c.storeName), Qt::CaseInsensitive)) continue;
        const QString add =
            QStringLiteral("ALTER TABLE Relation ADD COLUMN %1 TEXT").arg(sqlName(c));
        if (!m_db.exec(add, error)) return false;
    }
    return true;
}

bool RelationStore::prepareAll(QString* error) {
    const QString select = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Relation");
    std::array<QString, QCount> sql;
    sql[QSelectFile] = select + QStringLiteral(" WHERE FileName = ?1") + kTableOrder;
    sql[QSelectFileCodes] = QStringLiteral(
        "SELECT Code FROM Relation WHERE FileName = ?1 AND id BETWEEN CAST(?2 AS INTEGER) AND "
        "CAST(?3 AS INTEGER) ORDER BY id");
    // The id after the columns visit() reads, for the next step to start past it.
    sql[QSelectFileAfter] = QStringLiteral("SELECT ") + kColumns +
                            QStringLiteral(
                                ", id FROM Relation WHERE FileName = ?1 AND id > "
                                "CAST(?2 AS INTEGER)") +
                            kTableOrder + QStringLiteral(" LIMIT CAST(?3 AS INTEGER)");
    // Two subqueries, so that each is one seek at an end of the file's part of the index.
    sql[QFileIdRange] = QStringLiteral(
        "SELECT (SELECT min(id) FROM Relation WHERE FileName = ?1), "
        "(SELECT max(id) FROM Relation WHERE FileName = ?1)");
    sql[QSelectTable] = select +
                        QStringLiteral(" WHERE Type IS NOT NULL AND Type <> '' AND FileName = ?1") +
                        kTableOrder;
    sql[QSelectRow] = select +
                      QStringLiteral(" WHERE Code = ?1 AND \"Key\" = ?2 AND FileName = ?3") +
                      kTableOrder;
    QStringList sets;
    for (const RelationColumn& c : kRelationColumns)
        if (isHeld(c)) sets << sqlName(c) + QStringLiteral(" = ?%1").arg(sets.size() + 1);
    sql[QUpdate] = QStringLiteral("UPDATE Relation SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE Code = ?%1 AND \"Key\" = ?%2 AND FileName = ?%3")
                       .arg(sets.size() + 1)
                       .arg(sets.size() + 2)
                       .arg(sets.size() + 3);
    sql[QInsert] = QStringLiteral("INSERT INTO Relation (") + kColumns +
                   QStringLiteral(") VALUES (") + placeholders(1, kColumnCount) +
                   QStringLiteral(")");
    sql[QInsertLearned] = QStringLiteral(
        "INSERT INTO Relation (Code, \"Key\", Type, Display, FileName) VALUES (?1, ?2, '', '', "
        "?3)");
    QStringList uploaded;
    for (const RelationColumn& c : kRelationColumns)
        if (isUploaded(c)) uploaded << sqlName(c);
    sql[QInsertUploaded] = QStringLiteral("INSERT INTO Relation (") +
                           uploaded.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           placeholders(1, int(uploaded.size())) + QStringLiteral(")");
    sql[QDeleteCaller] = QStringLiteral("DELETE FROM Relation WHERE Code = ?1 AND FileName = ?2");
    sql[QDeleteFile] = QStringLiteral("DELETE FROM Relation WHERE FileName = ?1");
    // Each name found by one seek in the index past the one before, in name order: a few
    // seeks for a few files however many rows they hold, where a GROUP BY reads every row's
    // index entry.
    sql[QListFileNames] = QStringLiteral(
        "WITH RECURSIVE name(n) AS (SELECT MIN(FileName) FROM Relation UNION ALL "
        "SELECT (SELECT MIN(FileName) FROM Relation WHERE FileName > name.n) FROM name "
        "WHERE name.n IS NOT NULL) SELECT n AS FileName FROM name WHERE n IS NOT NULL");
    sql[QRenameFile] = QStringLiteral("UPDATE Relation SET FileName = ?2 WHERE FileName = ?1");
    // Column by column, so that a NULL stays NULL in the copy; in table order, so the copy's
    // rows keep their order.
    const QString copied = columnList(false);
    sql[QCopyFile] = QStringLiteral("INSERT INTO Relation (") + copied +
                     QStringLiteral(", FileName) SELECT ") + copied +
                     QStringLiteral(", ?2 FROM Relation WHERE FileName = ?1") + kTableOrder;
    sql[QBegin] = QStringLiteral("BEGIN IMMEDIATE");
    sql[QCommit] = QStringLiteral("COMMIT");
    sql[QRollback] = QStringLiteral("ROLLBACK");
    sql[QSelectFileRecords] = QStringLiteral("SELECT id, ") + kColumns +
                              QStringLiteral(" FROM Relation WHERE FileName = ?1 ORDER BY id");
    sql[QInsertRecord] = QStringLiteral("INSERT INTO Relation (id, ") + kColumns +
                         QStringLiteral(") VALUES (") + placeholders(1, kColumnCount + 1) +
                         QStringLiteral(")");
    sql[QDeleteRecord] = QStringLiteral("DELETE FROM Relation WHERE id = ?1");

    for (int q = 0; q < QCount; ++q) {
        if (!m_statements[q].prepare(m_db, sql[q], error)) return false;
    }
    return true;
}

bool RelationStore::run(Query q, const QStringList& binds) {
    if (!isOpen()) {
        m_lastError = QStringLiteral("no connection");
        m_lastErrorCode = SQLITE_MISUSE;
        return false;
    }
    if (m_statements[q].execute(binds)) return true;
    m_lastError = m_statements[q].errorMessage();
    m_lastErrorCode = m_statements[q].errorCode();
    return false;
}

bool RelationStore::visit(Query q, const QStringList& binds,
                          const std::function<void(RelationRow&&)>& onRow) {
    return visit(
        q, binds, [&onRow](RelationRow&& r, const VoicePathBytes&) { onRow(std::move(r)); }, true);
}

bool RelationStore::visit(Query q, const QStringList& binds,
                          const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow,
                          bool voicesAsText, qint64* lastId) {
    if (!isOpen()) return false;
    Statement& st = m_statements[q];
    if (!st.bindAll(binds)) {
        st.reset();
        return false;
    }
    Statement::Step s;
    VoicePathBytes paths;
    while ((s = st.step()) == Statement::Step::Row) {
        RelationRow r;
        int voice = 0;
        for (int c = 0; c < kColumnCount; ++c) {
            const RelationColumn& column = kRelationColumns[size_t(c)];
            if (!voicesAsText && column.rule == ColumnRule::VoicePath)
                paths[size_t(voice++)] = st.columnUtf8(c);
            else
                column.of(r) = st.columnText(c);
        }
        if (lastId != nullptr) *lastId = st.columnInt64(kColumnCount);
        onRow(std::move(r), paths);
    }
    return endRead(st, s);
}

bool RelationStore::endRead(Statement& st, Statement::Step last) {
    const bool ok = last != Statement::Step::Error;
    if (!ok) {
        m_lastError = st.errorMessage();
        m_lastErrorCode = st.errorCode();
    }
    st.reset();
    return ok;
}

std::vector<RelationRow> RelationStore::collect(Query q, const QStringList& binds) {
    std::vector<RelationRow> rows;
    if (!isOpen()) return rows;
    rows.reserve(m_sizeHints[q]);
    // Half a result would look like a complete one to the reader.
    if (!visit(q, binds, [&rows](RelationRow&& r) { rows.push_back(std::move(r)); })) rows.clear();
    m_sizeHints[q] = rows.size();
    return rows;
}

bool RelationStore::VisitFileRows(const QString& file,
                                  const std::function<void(RelationRow&&)>& onRow) {
    return visit(QSelectFile, {file}, onRow);
}

bool RelationStore::VisitFileRows(
    const QString& file, const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow) {
    return visit(QSelectFile, {file}, onRow, false);
}

bool RelationStore::VisitFileRowsAfter(
    const QString& file, qint64 afterId, int limit,
    const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow, qint64* lastId) {
    return visit(QSelectFileAfter, {file, QString::number(afterId), QString::number(limit)}, onRow,
                 false, lastId);
}

std::optional<RelationStore::IdRange> RelationStore::FileIdRange(const QString& file) {
    if (!isOpen()) return std::nullopt;
    Statement& st = m_statements[QFileIdRange];
    if (!st.bindAll({file})) {
        st.reset();
        return std::nullopt;
    }
    const Statement::Step s = st.step();
    std::optional<IdRange> range;
    if (s == Statement::Step::Row && !st.isNull(0))
        range = IdRange{st.columnInt64(0), st.columnInt64(1)};
    st.reset();
    return range;
}

bool RelationStore::VisitFileCodes(const QString& file,
                                   const std::function<void(std::string_view)>& onCode,
                                   IdRange range) {
    if (!isOpen()) return false;
    Statement& st = m_statements[QSelectFileCodes];
    if (!st.bindAll({file, QString::number(range.first), QString::number(range.last)})) {
        st.reset();
        return false;
    }
    Statement::Step s;
    while ((s = st.step()) == Statement::Step::Row) onCode(st.columnUtf8(0));
    return endRead(st, s);
}

std::vector<RelationRow> RelationStore::SelectFileRows(const QString& file) {
    return collect(QSelectFile, {file});
}

std::vector<RelationRow> RelationStore::SelectTableRows(const QString& file) {
    return collect(QSelectTable, {file});
}

std::optional<RelationRow> RelationStore::SelectRow(const QString& code, const QString& key,
                                                    const QString& file) {
    auto rows = collect(QSelectRow, {code, key, file});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

bool RelationStore::UpdateRow(const QString& code, const QString& key, const QString& file,
                              const RelationRow& v) {
    return run(QUpdate, valuesOf(v, isHeld) + QStringList{code, key, file});
}

bool RelationStore::InsertRow(const RelationRow& v) {
    return run(QInsert, valuesOf(v, [](const RelationColumn&) { return true; }));
}

bool RelationStore::InsertLearnedKey(const QString& code, const QString& key, const QString& file) {
    return run(QInsertLearned, {code, key, file});
}

bool RelationStore::InsertUploadedRow(const RelationRow& v) {
    return run(QInsertUploaded, valuesOf(v, isUploaded));
}

bool RelationStore::DeleteCaller(const QString& code, const QString& file) {
    return run(QDeleteCaller, {code, file});
}

bool RelationStore::DeleteFileRows(const QString& file) {
    return run(QDeleteFile, {file});
}

bool RelationStore::RenameFileRows(const QString& file, const QString& newName) {
    return run(QRenameFile, {file, newName});
}

bool RelationStore::CopyFileRows(const QString& file, const QString& newName) {
    return run(QCopyFile, {file, newName});
}

QStringList RelationStore::ListFileNames() {
    QStringList names;
    if (!isOpen()) return names;
    Statement& st = m_statements[QListFileNames];
    Statement::Step s;
    while ((s = st.step()) == Statement::Step::Row) {
        // A row without a file name belongs to no configuration file.
        const QString name = st.columnText(0);
        if (!name.isEmpty()) names << name;
    }
    if (s == Statement::Step::Error) {
        m_lastError = st.errorMessage();
        m_lastErrorCode = st.errorCode();
        names.clear();
    }
    st.reset();
    return names;
}

std::optional<std::vector<StoredRecord>> RelationStore::SelectFileRecords(const QString& file) {
    if (!isOpen()) return std::nullopt;
    Statement& st = m_statements[QSelectFileRecords];
    if (!st.bind(1, file)) {
        st.reset();
        return std::nullopt;
    }
    return readRecords(st);
}

std::optional<std::vector<StoredRecord>> RelationStore::readRecords(Statement& st) {
    std::vector<StoredRecord> records;
    Statement::Step s;
    while ((s = st.step()) == Statement::Step::Row) {
        StoredRecord r;
        r.id = st.columnInt64(0);
        for (int c = 0; c < kRelationColumnCount; ++c) {
            if (!st.isNull(c + 1)) r.values[static_cast<size_t>(c)] = st.columnText(c + 1);
        }
        records.push_back(std::move(r));
    }
    if (s == Statement::Step::Error) {
        m_lastError = st.errorMessage();
        m_lastErrorCode = st.errorCode();
        st.reset();
        return std::nullopt;
    }
    st.reset();
    return records;
}

namespace {

// The table that holds, while a change is recorded, one row for each row of Relation the
// change touched: existed 1 with the row's values before its first change or its deletion,
// existed 0 (no values) for a row the change inserted.
const QString kTouched = QStringLiteral("zarvo_touched_rows");
const QStringList kRecordTriggers{QStringLiteral("zarvo_record_insert"),
                                  QStringLiteral("zarvo_record_update"),
                                  QStringLiteral("zarvo_record_delete")};

QString dropRecordTriggers() {
    QString sql;
    for (const QString& t : kRecordTriggers)
        sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.") + t + QLatin1Char(';');
    return sql;
}

QString oldValues() {
    QStringList values{QStringLiteral("OLD.id"), QStringLiteral("1")};
    for (const QString& c : kColumns.split(QStringLiteral(", ")))
        values << QStringLiteral("OLD.") + c;
    return values.join(QStringLiteral(", "));
}

}  // namespace

bool RelationStore::startRecordingChanges() {
    if (!isOpen() || m_recording) {
        m_lastError = m_recording ? QStringLiteral("a change is being recorded already")
                                  : QStringLiteral("no connection");
        m_lastErrorCode = SQLITE_MISUSE;
        return false;
    }
    // Temporary objects belong to this connection alone and are never written into the
    // database file. A row keeps its first entry: INSERT OR IGNORE. The table stays from one
    // recording to the next, emptied (a table is not dropped while a read of the connection
    // is open); the triggers go at the end of each.
    const QString keep = QStringLiteral("INSERT OR IGNORE INTO ") + kTouched +
                         QStringLiteral(" VALUES (") + oldValues() + QStringLiteral(");");
    const QString sql =
        dropRecordTriggers() + QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + kTouched +
        QStringLiteral(" (id INTEGER PRIMARY KEY, existed INTEGER, ") + kColumns +
        QStringLiteral(");DELETE FROM ") + kTouched + QStringLiteral(";") +
        QStringLiteral("CREATE TEMP TRIGGER ") + kRecordTriggers[0] +
        QStringLiteral(" AFTER INSERT ON main.Relation BEGIN INSERT OR IGNORE INTO ") + kTouched +
        QStringLiteral(" (id, existed) VALUES (NEW.id, 0); END;") +
        QStringLiteral("CREATE TEMP TRIGGER ") + kRecordTriggers[1] +
        QStringLiteral(" AFTER UPDATE ON main.Relation BEGIN ") + keep +
        QStringLiteral(" INSERT OR IGNORE INTO ") + kTouched +
        QStringLiteral(" (id, existed) VALUES (NEW.id, 0); END;") +
        QStringLiteral("CREATE TEMP TRIGGER ") + kRecordTriggers[2] +
        QStringLiteral(" AFTER DELETE ON main.Relation BEGIN ") + keep + QStringLiteral(" END;");
    QString why;
    m_recording = true;
    if (m_db.exec(sql, &why)) return true;
    stopRecordingChanges();
    m_lastError = why;
    m_lastErrorCode = SQLITE_ERROR;
    return false;
}

std::optional<RelationStore::RecordedChange> RelationStore::finishRecordingChanges(
    const QString& file) {
    if (!isOpen() || !m_recording) return std::nullopt;
    const QString before = QStringLiteral("SELECT id, ") + kColumns + QStringLiteral(" FROM ") +
                           kTouched +
                           QStringLiteral(" WHERE existed = 1 AND FileName = ?1 ORDER BY id");
    const QString after = QStringLiteral("SELECT id, ") + kColumns +
                          QStringLiteral(" FROM main.Relation WHERE id IN (SELECT id FROM ") +
                          kTouched + QStringLiteral(") AND FileName = ?1 ORDER BY id");
    std::optional<RecordedChange> change;
    Statement readBefore;
    Statement readAfter;
    QString why;
    if (readBefore.prepare(m_db, before, &why) && readAfter.prepare(m_db, after, &why) &&
        readBefore.bind(1, file) && readAfter.bind(1, file)) {
        std::optional<std::vector<StoredRecord>> was = readRecords(readBefore);
        std::optional<std::vector<StoredRecord>> is = readRecords(readAfter);
        if (was && is) change = RecordedChange{std::move(*was), std::move(*is)};
    } else {
        m_lastError = why;
        m_lastErrorCode = SQLITE_ERROR;
    }
    readBefore.finalize();
    readAfter.finalize();
    stopRecordingChanges();
    return change;
}

void RelationStore::stopRecordingChanges() {
    if (!m_recording) return;
    m_recording = false;
    if (!isOpen()) return;
    m_db.exec(dropRecordTriggers());
    m_db.exec(QStringLiteral("DELETE FROM temp.") + kTouched);
}

bool RelationStore::InsertRecord(const StoredRecord& record) {
    if (!isOpen()) return run(QInsertRecord, {});
    Statement& st = m_statements[QInsertRecord];
    bool ok = st.bindInt64(1, record.id);
    for (int c = 0; ok && c < kRelationColumnCount; ++c) {
        const std::optional<QString>& v = record.values[static_cast<size_t>(c)];
        ok = v ? st.bind(c + 2, *v) : st.bindNull(c + 2);
    }
    const bool done = ok && st.step() == Statement::Step::Done;
    if (!done) {
        m_lastError = st.errorMessage();
        m_lastErrorCode = st.errorCode();
    }
    st.reset();
    return done;
}

bool RelationStore::DeleteRecord(qint64 id) {
    return run(QDeleteRecord, {QString::number(id)});
}

bool RelationStore::beginTransaction() {
    return run(QBegin, {});
}

bool RelationStore::commit() {
    if (run(QCommit, {})) return true;
    rollback();
    return false;
}

void RelationStore::rollback() {
    if (!m_db.inTransaction()) return;
    // The failure that led here is the one to report.
    const QString error = m_lastError;
    const int code = m_lastErrorCode;
    run(QRollback, {});
    m_lastError = error;
    m_lastErrorCode = code;
}

QString RelationStore::failureCause() const {
    switch (m_lastErrorCode & 0xFF) {
        case SQLITE_FULL:
            return writeFailureCause(m_path, ENOSPC);
        case SQLITE_READONLY:
            return writeFailureCause(
                m_path, 0, QCoreApplication::translate("RelationStore", "数据库文件为只读"));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QCoreApplication::translate("RelationStore", "数据库正被另一个程序使用");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QCoreApplication::translate("RelationStore", "数据库文件已损坏");
        case SQLITE_MISUSE:
            if (!isOpen()) return QCoreApplication::translate("RelationStore", "数据库没有打开");
            break;
        default:
            break;
    }
    // Input/output errors and the like: the file system usually tells more than SQLite.
    return writeFailureCause(m_path, 0, m_lastError);
}

QString RelationStore::writeFailedMessage() const {
    return QCoreApplication::translate("RelationStore", "数据库写入失败（%1），没有保存任何更改！")
        .arg(failureCause());
}

bool RelationStore::openSelectFileRows(const QString& file) {
    m_rowQuery.close();
    return isOpen() && m_rowQuery.open(m_statements[QSelectFile], {file});
}

bool RelationStore::openSelectTableRows(const QString& file) {
    m_rowQuery.close();
    return isOpen() && m_rowQuery.open(m_statements[QSelectTable], {file});
}

bool RelationStore::openSelectRow(const QString& code, const QString& key, const QString& file) {
    m_rowQuery.close();
    return isOpen() && m_rowQuery.open(m_statements[QSelectRow], {code, key, file});
}

bool RelationStore::openListFileNames() {
    m_rowQuery.close();
    return isOpen() && m_rowQuery.open(m_statements[QListFileNames]);
}

RelationRow RelationStore::rowFromQuery(const RowQuery& query) {
    RelationRow r;
    for (const RelationColumn& c : kRelationColumns)
        c.of(r) = query.field(QLatin1String(c.storeName));
    return r;
}

}  // namespace zarvo

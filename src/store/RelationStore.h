#pragma once

#include "common/RelationRow.h"
#include "common/TrText.h"
#include "store/RowQuery.h"
#include "store/SqlCipherDatabase.h"
#include "store/Statement.h"
#include "store/StoredRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zarvo {

// Table Relation of the keyed database: the statement catalogue of the correspondence rows.
// Every statement is prepared once when the connection opens; values are always bound.
// Without an open connection every call fails harmlessly (false / empty).
class RelationStore {
public:
    // Shown by the caller when open() fails.
    static inline constexpr TrText kOpenFailedMessage{
        "RelationStore",
        QT_TRANSLATE_NOOP("RelationStore", "无法找到mdb数据库文件，请确认后再进行操作！")};

    RelationStore() = default;
    ~RelationStore();
    RelationStore(const RelationStore&) = delete;
    RelationStore& operator=(const RelationStore&) = delete;

    // Opens (creating file, folder and table Relation when missing) the SQLCipher database.
    // Fails on a wrong password or a file that is not a database; *error tells why (never
    // the password).
    bool open(const QString& dbPath, const QByteArray& password, QString* error = nullptr);
    bool isOpen() const { return m_db.isOpen(); }
    void close();
    // A second connection to the database `open` has open, for reading on another thread
    // (SqlCipherDatabase::openBeside): its schema is taken as `open` made it.
    bool openBeside(const RelationStore& open, QString* error = nullptr);

    // Table order: id, Code, FileName, Key (the order in which the rows were added).
    std::vector<RelationRow> SelectFileRows(const QString& file);
    // The same rows handed to onRow one at a time, none kept here: a big file is read without
    // holding all of its rows at once. False when the query failed, perhaps after some rows.
    bool VisitFileRows(const QString& file, const std::function<void(RelationRow&&)>& onRow);
    // The nine voice paths of a row as the database holds them (UTF-8): the notice voice,
    // then voices 1 to 8. Valid during the call they are handed to.
    using VoicePathBytes = std::array<std::string_view, 9>;
    // VisitFileRows for a reader that only looks the voice paths up: the row comes without
    // them, and the paths come as bytes, so none is converted for nothing.
    bool VisitFileRows(const QString& file,
                       const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow);
    // The next rows of a file read in steps: at most `limit` rows with an id after `afterId`,
    // in table order, as VisitFileRows hands them; *lastId becomes the id of the last one
    // handed (unchanged without rows). Each call is a query of its own, so no read stays open
    // between two steps.
    bool VisitFileRowsAfter(const QString& file, qint64 afterId, int limit,
                            const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow,
                            qint64* lastId);
    // Ids first..last, both included.
    struct IdRange {
        qint64 first = 0, last = 0;
    };
    // The first and the last id of a file's rows; nothing for a file without rows, or when
    // the query failed. Two index seeks.
    std::optional<IdRange> FileIdRange(const QString& file);
    // The caller code of each row of a file with an id in `range`, in table order, as the
    // database holds it (UTF-8, valid during the call), read from an index without the rows
    // themselves.
    bool VisitFileCodes(const QString& file, const std::function<void(std::string_view)>& onCode,
                        IdRange range);
    // Rows whose Type is a stored, non-empty text; table order.
    std::vector<RelationRow> SelectTableRows(const QString& file);
    std::optional<RelationRow> SelectRow(const QString& code, const QString& key,
                                         const QString& file);
    // Sets Type .. Voice8 of the row code + key + file. True when the statement ran, also when
    // no row matched.
    bool UpdateRow(const QString& code, const QString& key, const QString& file,
                   const RelationRow& v);
    // Code .. Voice8 and FileName.
    bool InsertRow(const RelationRow& v);
    // Code, Key, FileName, empty Type and Display; the other columns stay NULL.
    bool InsertLearnedKey(const QString& code, const QString& key, const QString& file);
    // Code .. Cancel5 and FileName; the voice columns stay NULL.
    bool InsertUploadedRow(const RelationRow& v);
    bool DeleteCaller(const QString& code, const QString& file);
    bool DeleteFileRows(const QString& file);
    // Every row of file moves to newName / is added once more under newName, in table order.
    bool RenameFileRows(const QString& file, const QString& newName);
    bool CopyFileRows(const QString& file, const QString& newName);
    // One entry per distinct, non-empty FileName.
    QStringList ListFileNames();

    // Every row of file exactly as stored, by id; nullopt when the query failed.
    std::optional<std::vector<StoredRecord>> SelectFileRecords(const QString& file);
    // Writes record back with its own id and values (NULLs included).
    bool InsertRecord(const StoredRecord& record);
    bool DeleteRecord(qint64 id);

    // Recording of a change: from startRecordingChanges() until the recording ends, this
    // connection keeps aside every row it changes or deletes as it was before its first
    // change, and notes every row it inserts; so a change is told by the rows it touched,
    // without reading a whole file before and after it. The record follows the transactions:
    // what a rollback undoes leaves the record too. One recording at a time; false when it
    // could not start (no connection, or a recording runs), the cause in lastError().
    bool startRecordingChanges();
    // The rows of file the recorded change touched, as they were at the start (rows inserted
    // since are not among them) and as they are now (rows deleted since are not), each in id
    // order. Ends the recording; nullopt when it could not be read.
    struct RecordedChange {
        std::vector<StoredRecord> before;
        std::vector<StoredRecord> after;
    };
    std::optional<RecordedChange> finishRecordingChanges(const QString& file);
    // Ends a recording without reading it; harmless without one.
    void stopRecordingChanges();
    bool recordingChanges() const { return m_recording; }

    // BEGIN IMMEDIATE: the write lock is taken at once, so a second connection's write waits
    // in its busy timeout instead of failing halfway through.
    bool beginTransaction();
    // A commit that fails rolls back, so the rows are as before beginTransaction().
    bool commit();
    void rollback();  // harmless without a transaction

    // The shared cursor, and the catalogue's queries opened into it.
    RowQuery& rowQuery() { return m_rowQuery; }
    bool openSelectFileRows(const QString& file);
    bool openSelectTableRows(const QString& file);
    bool openSelectRow(const QString& code, const QString& key, const QString& file);
    bool openListFileNames();
    // The current row of a cursor opened with a Select* query.
    static RelationRow rowFromQuery(const RowQuery& query);

    QString lastError() const { return m_lastError; }
    // The SQLite result code (extended) of the last failure.
    int lastErrorCode() const { return m_lastErrorCode; }
    // Why the last write failed, in words for the user: "磁盘已满", "文件系统为只读", ...
    QString failureCause() const;
    // What to tell the user after a write or commit failed. Nothing of the change was kept:
    // a failed statement changes nothing, a failed commit rolls the transaction back.
    QString writeFailedMessage() const;
    SqlCipherDatabase& database() { return m_db; }

private:
    enum Query {
        QSelectFile,
        QSelectFileAfter,
        QSelectFileCodes,
        QFileIdRange,
        QSelectTable,
        QSelectRow,
        QUpdate,
        QInsert,
        QInsertLearned,
        QInsertUploaded,
        QDeleteCaller,
        QDeleteFile,
        QListFileNames,
        QRenameFile,
        QCopyFile,
        QBegin,
        QCommit,
        QRollback,
        QSelectFileRecords,
        QInsertRecord,
        QDeleteRecord,
        QCount
    };

    // After the connection: the page cache, the schema when this connection makes it (not one
    // opened beside another), the statements; on failure closed again, the reason kept.
    bool setUp(bool connected, bool makesSchema, QString why, QString* error);
    bool createSchema(QString* error);
    // Adds each column of kRelationColumns that table Relation lacks.
    bool addMissingColumns(QString* error);
    bool prepareAll(QString* error);
    bool run(Query q, const QStringList& binds);
    std::vector<RelationRow> collect(Query q, const QStringList& binds);
    // After the last step of a read: notes a failure, resets the statement; true without one.
    bool endRead(Statement& st, Statement::Step last);
    bool visit(Query q, const QStringList& binds, const std::function<void(RelationRow&&)>& onRow);
    bool visit(Query q, const QStringList& binds,
               const std::function<void(RelationRow&&, const VoicePathBytes&)>& onRow,
               bool voicesAsText, qint64* lastId = nullptr);

    // The records a query of the form "SELECT id, <the columns> ..." gives, after binding.
    std::optional<std::vector<StoredRecord>> readRecords(Statement& st);

    SqlCipherDatabase m_db;
    bool m_recording = false;
    std::array<Statement, QCount> m_statements;
    // Rows the query returned last time: the next result is reserved at that size, since a
    // configuration file is loaded again and again at about the same size.
    std::array<size_t, QCount> m_sizeHints{};
    RowQuery m_rowQuery;
    QString m_path;
    QString m_lastError;
    int m_lastErrorCode = 0;
};

}  // namespace zarvo

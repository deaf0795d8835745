#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace zarvo {

// One keyed SQLCipher connection. Opening derives the key (milliseconds), so a connection is
// opened once and kept, never per query.
class SqlCipherDatabase {
public:
    SqlCipherDatabase() = default;
    ~SqlCipherDatabase();
    SqlCipherDatabase(const SqlCipherDatabase&) = delete;
    SqlCipherDatabase& operator=(const SqlCipherDatabase&) = delete;

    // Opens (creating the file and its folder when missing) and checks the key by reading the
    // schema: a wrong key or a file that is not a database fails here, not at the first query.
    // A previous connection is closed first. *error never contains the key.
    bool open(const QString& path, const QByteArray& key, QString* error = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Opens a second connection to the database `open` has open, with the same key, for
    // reading on another thread. Fails when `open` is closed.
    bool openBeside(const SqlCipherDatabase& open, QString* error = nullptr);

    // Runs statements without values (schema, pragmas). Values always go through Statement.
    bool exec(const QString& sql, QString* error = nullptr);
    // Whether the schema holds a table, or an index, of that name.
    bool hasTable(const QString& name);
    bool hasIndex(const QString& name);

    QString lastError() const;
    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    sqlite3* handle() const { return m_db; }

    // Another connection (the name dialog's) may hold the write lock for a moment.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    // Opens the file with `key` as libsqlcipher takes it and checks it by reading the schema.
    bool connect(const QString& path, const QByteArray& key, QString* error);
    bool hasSchemaObject(const QString& type, const QString& name);

    sqlite3* m_db = nullptr;
    QString m_path;
    QByteArray m_key;  // the key the connection was opened with, for openBeside
};

}  // namespace zarvo

#include "store/SqlCipherDatabase.h"

#include "common/ProgramFolder.h"
#include "common/RegularFile.h"
#include "store/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zarvo {

namespace {
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
}  // namespace

SqlCipherDatabase::~SqlCipherDatabase() {
    close();
}

bool SqlCipherDatabase::open(const QString& path, const QByteArray& key, QString* error) {
    close();
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no database path"));
        return false;
    }
    // A FIFO would block the first read for ever, a device such as /dev/zero never end.
    {
        RegularFile probe;
        if (probe.open(path) == RegularFile::Status::NotRegular) {
            setError(error, QCoreApplication::translate("SqlCipherDatabase",
                                                        "%1 不是普通文件（而是管道、设备或套接字）")
                                .arg(path));
            return false;
        }
    }
    // The database folder is the program's own: made private, as the rows are the site's.
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateFolder(folder)) {
        setError(error, QStringLiteral("cannot create folder %1").arg(folder));
        return false;
    }

    return connect(path, key, error);
}

bool SqlCipherDatabase::openBeside(const SqlCipherDatabase& open, QString* error) {
    close();
    if (!open.isOpen()) {
        setError(error, QStringLiteral("no connection to open beside"));
        return false;
    }
    return connect(open.m_path, open.m_key, error);
}

bool SqlCipherDatabase::connect(const QString& path, const QByteArray& key, QString* error) {
    QString why;
    sqlite3* db = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    // A connection is used by one thread at a time, so it goes without its own mutex, which
    // libsqlcipher would otherwise take and release in every call (each step, each column).
    int rc =
        sqlite3_open_v2(nativePath.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, QStringLiteral("%1: %2").arg(
                            path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
        sqlite3_close_v2(db);
        return false;
    }
    // sqlite3_key takes the key as bytes, so no quoting of the key into a PRAGMA is needed.
    rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) {
        setError(error, QStringLiteral("%1: cannot set the key").arg(path));
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    m_path = path;
    m_key = key;

    // libsqlcipher derives the key from the password, and checks it, when the first page is
    // read, right below.
    Statement probe;
    if (!probe.prepare(*this, QStringLiteral("SELECT count(*) FROM sqlite_master"), &why) ||
        probe.step() != Statement::Step::Row) {
        if (why.isEmpty()) why = probe.errorMessage();
        probe.finalize();
        close();
        setError(error, QStringLiteral("%1: %2").arg(path, why));
        return false;
    }
    return true;
}

void SqlCipherDatabase::close() {
    m_key.clear();
    if (!m_db) return;
    // close_v2 defers the close until statements still alive elsewhere are finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqlCipherDatabase::exec(const QString& sql, QString* error) {
    if (!m_db) {
        setError(error, QStringLiteral("no connection"));
        return false;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        setError(error, QString::fromUtf8(message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqlCipherDatabase::hasTable(const QString& name) {
    return hasSchemaObject(QStringLiteral("table"), name);
}

bool SqlCipherDatabase::hasIndex(const QString& name) {
    return hasSchemaObject(QStringLiteral("index"), name);
}

bool SqlCipherDatabase::hasSchemaObject(const QString& type, const QString& name) {
    Statement st;
    if (!st.prepare(*this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ?1 AND "
                                          "name = ?2 COLLATE NOCASE")))
        return false;
    st.bind(1, type);
    st.bind(2, name);
    return st.step() == Statement::Step::Row;
}

QString SqlCipherDatabase::lastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection");
}

qint64 SqlCipherDatabase::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlCipherDatabase::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool SqlCipherDatabase::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

}  // namespace zarvo

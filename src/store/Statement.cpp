/*
 * Owns one SQLite statement handle and runs it in cycles: prepare once, then bind, step until Done
 * or Error, and reset. The column readers look at the row the last step stopped on. A null handle
 * marks a statement that is unprepared, finalized or moved from. Error text and code are copied
 * into the object, so they outlast later calls on the connection.
 */
#include "store/Statement.h"

#include "store/SqlCipherDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace zarvo {

Statement::~Statement() {
    finalize();
}

// The source is left with a null handle, so its destructor does not finalize the statement taken
// over.
Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_error(std::move(other.m_error)),
      m_code(other.m_code) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        finalize();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_error = std::move(other.m_error);
        m_code = other.m_code;
    }
    return *this;
}

// The connection keeps only the error of its latest call, so this must run right after the failing
// one. It finds the connection through m_stmt, which callers have checked.
void Statement::fail() {
    sqlite3* db = sqlite3_db_handle(m_stmt);
    m_code = sqlite3_extended_errcode(db);
    m_error = QString::fromUtf8(sqlite3_errmsg(db));
}

// The old statement is gone even when the new one fails to compile. On success *error is set to an
// empty text.
bool Statement::prepare(SqlCipherDatabase& db, const QString& sql, QString* error) {
    finalize();
    m_error.clear();
    m_code = 0;
    if (!db.isOpen()) {
        m_error = QStringLiteral("no connection");
        m_code = SQLITE_MISUSE;
    } else {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), text.constData(), static_cast<int>(text.size()),
                               &m_stmt, nullptr) != SQLITE_OK) {
            m_error = db.lastError();
            m_code = sqlite3_extended_errcode(db.handle());
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    if (error) *error = m_error;
    return m_stmt != nullptr;
}

void Statement::finalize() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

bool Statement::bind(int index, const QString& text) {
    if (!m_stmt) return false;
    const QByteArray utf8 = text.toUtf8();
    // A null data pointer would bind NULL; an empty text must stay an empty text.
    const char* data = utf8.isEmpty() ? "" : utf8.constData();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before it returns; utf8 is destroyed at the end
    // of this method.
    return sqlite3_bind_text(m_stmt, index, data, static_cast<int>(utf8.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindNull(int index) {
    return m_stmt && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

bool Statement::bindInt64(int index, qint64 value) {
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

// Stops at the first failure, such as more texts than parameters. With fewer, the rest keep their
// values: after a reset, two texts for ?1 to ?3 leave ?3 NULL.
bool Statement::bindAll(const QStringList& texts) {
    bool ok = m_stmt != nullptr;
    for (int i = 0; ok && i < texts.size(); ++i) ok = bind(i + 1, texts[i]);
    return ok;
}

Statement::Step Statement::step() {
    if (!m_stmt) {
        m_error = QStringLiteral("statement not prepared");
        m_code = SQLITE_MISUSE;
        return Step::Error;
    }
    switch (sqlite3_step(m_stmt)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        default:
            fail();
            return Step::Error;
    }
}

void Statement::reset() {
    if (!m_stmt) return;
    // The result repeats the last step's failure, which step() has already stored; m_error and
    // m_code stay readable after the reset.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::execute(const QStringList& texts) {
    if (!m_stmt) return false;
    bool ok = bindAll(texts);
    // bind() stores no error itself, so it is fetched here, before reset() makes further calls.
    if (!ok) fail();
    Step s = Step::Done;
    while (ok && (s = step()) == Step::Row) {
    }
    reset();
    return ok && s == Step::Done;
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const {
    if (!m_stmt) return {};
    const char* name = sqlite3_column_name(m_stmt, column);
    return name ? QString::fromUtf8(name) : QString();
}

bool Statement::isNull(int column) const {
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::columnInt64(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

std::string_view Statement::columnUtf8(int column) const {
    if (!m_stmt) return {};
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. NULL and
    // an empty text both give an empty view; isNull() tells them apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))};
}

QString Statement::columnText(int column) const {
    if (!m_stmt) return {};
    // The type is asked first, because it is undefined once SQLite has converted the value.
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(m_stmt, column));
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
            return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
        }
    }
}

QString Statement::errorMessage() const {
    return m_error;
}

}  // namespace zarvo

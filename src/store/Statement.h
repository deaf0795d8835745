#pragma once

#include <QString>
#include <QStringList>

struct sqlite3_stmt;

#include <string_view>

namespace zarvo {

class SqlCipherDatabase;

// A prepared statement, prepared once and run many times: bind, step, reset.
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool prepare(SqlCipherDatabase& db, const QString& sql, QString* error = nullptr);
    void finalize();
    bool isValid() const { return m_stmt != nullptr; }

    // Parameters count from 1. A QString always binds as text (an empty one as ''), never NULL.
    bool bind(int index, const QString& text);
    bool bindNull(int index);
    bool bindInt64(int index, qint64 value);
    // Binds texts to the parameters 1..n.
    bool bindAll(const QStringList& texts);

    Step step();
    // Back to the start, bindings cleared, so the statement holds no lock between uses.
    void reset();
    // bindAll, step to the end, reset. True when the statement ran without error.
    bool execute(const QStringList& texts = {});

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 columnInt64(int column) const;
    // The current row's value as text: NULL gives "", an integer its decimal text.
    QString columnText(int column) const;
    // The same text as the database holds it (UTF-8), valid until the next step or reset.
    std::string_view columnUtf8(int column) const;

    QString errorMessage() const;
    // The SQLite result code (extended) of the last failure; 0 when none.
    int errorCode() const { return m_code; }

private:
    void fail();

    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    int m_code = 0;
};

}  // namespace zarvo

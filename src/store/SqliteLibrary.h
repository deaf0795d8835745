#pragma once

#include "common/SharedLibrary.h"

#include <QString>

#include <sqlite3.h>

namespace zarvo {

// The functions of libsqlcipher the store calls. The library is loaded (dlopen) when the first
// database is opened rather than with the program, so that neither it nor libcrypto below it
// delays the window's start.
#define ZARVO_SQLITE_FUNCTIONS(X)    \
    X(sqlite3_bind_int64)            \
    X(sqlite3_bind_null)             \
    X(sqlite3_bind_text)             \
    X(sqlite3_busy_timeout)          \
    X(sqlite3_changes)               \
    X(sqlite3_clear_bindings)        \
    X(sqlite3_close_v2)              \
    X(sqlite3_column_bytes)          \
    X(sqlite3_column_count)          \
    X(sqlite3_column_int64)          \
    X(sqlite3_column_name)           \
    X(sqlite3_column_text)           \
    X(sqlite3_column_type)           \
    X(sqlite3_db_handle)             \
    X(sqlite3_errmsg)                \
    X(sqlite3_errstr)                \
    X(sqlite3_exec)                  \
    X(sqlite3_extended_errcode)      \
    X(sqlite3_extended_result_codes) \
    X(sqlite3_finalize)              \
    X(sqlite3_free)                  \
    X(sqlite3_get_autocommit)        \
    X(sqlite3_key)                   \
    X(sqlite3_last_insert_rowid)     \
    X(sqlite3_open_v2)               \
    X(sqlite3_prepare_v2)            \
    X(sqlite3_reset)                 \
    X(sqlite3_step)

struct SqliteLibrary {
    ZARVO_SQLITE_FUNCTIONS(ZARVO_FUNCTION_POINTER)
};

// The soname loaded, the one the program is built against.
inline constexpr char kSqliteLibraryFile[] = "libsqlcipher.so.0";

// Loads the library on the first call and keeps it for the rest of the run. nullptr, with the
// reason in *error, when it or one of its functions cannot be found.
const SqliteLibrary* loadSqliteLibrary(QString* error);

// The library loaded: only for a connection or statement that exists, which loadSqliteLibrary
// made possible.
const SqliteLibrary& sqlite();

}  // namespace zarvo

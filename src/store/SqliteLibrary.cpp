#include "store/SqliteLibrary.h"

namespace zarvo {

namespace {
// Kept open for the rest of the run: statements and connections may outlive any owner.
const LoadedFunctions<SqliteLibrary>& loaded() {
    static const auto once = loadFunctions<SqliteLibrary>(
        kSqliteLibraryFile, [](SharedLibrary& library, SqliteLibrary& functions) {
            ZARVO_SQLITE_FUNCTIONS(ZARVO_RESOLVE_FUNCTION)
        });
    return once;
}
}  // namespace

const SqliteLibrary* loadSqliteLibrary(QString* error) {
    if (!loaded().failure.isEmpty()) {
        if (error) *error = loaded().failure;
        return nullptr;
    }
    return &loaded().functions;
}

const SqliteLibrary& sqlite() {
    return loaded().functions;
}

}  // namespace zarvo

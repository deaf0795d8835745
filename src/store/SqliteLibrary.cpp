#include "store/SqliteLibrary.h"

#include "common/SharedLibrary.h"

namespace zarvo {

namespace {
struct Loaded {
    SqliteLibrary functions;
    QString failure;  // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: statements and connections may outlive any owner.
    SharedLibrary library(kSqliteLibraryFile);
#define ZARVO_SQLITE_RESOLVE(name) library.resolve(loaded.functions.name, #name);
    ZARVO_SQLITE_FUNCTIONS(ZARVO_SQLITE_RESOLVE)
#undef ZARVO_SQLITE_RESOLVE
    loaded.failure = library.failure();
    return loaded;
}

const Loaded& loaded() {
    static const Loaded once = load();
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

#include "store/SqliteLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace zarvo {

namespace {
struct Loaded {
    SqliteLibrary functions;
    QString failure;  // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    void* library = dlopen(kSqliteLibraryFile, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.failure =
            QCoreApplication::translate("SqliteLibrary", "无法加载 %1: %2")
                .arg(QString::fromLatin1(kSqliteLibraryFile), QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    // Kept open for the rest of the run: statements and connections may outlive any owner.
#define ZARVO_SQLITE_RESOLVE(name)                                                      \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (loaded.functions.name == nullptr && loaded.failure.isEmpty())                   \
        loaded.failure = QCoreApplication::translate("SqliteLibrary", "%1 缺少函数 %2") \
                             .arg(QString::fromLatin1(kSqliteLibraryFile), QStringLiteral(#name));
    ZARVO_SQLITE_FUNCTIONS(ZARVO_SQLITE_RESOLVE)
#undef ZARVO_SQLITE_RESOLVE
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

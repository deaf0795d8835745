#include "link/HidapiLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace zarvo {

namespace {
struct Loaded {
    HidapiLibrary functions;
    QString failure;  // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: a write may outlive its backend on its own thread.
    void* library = dlopen(kHidapiLibraryFile, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.failure =
            QCoreApplication::translate("HidapiLibrary", "无法加载 %1: %2")
                .arg(QString::fromLatin1(kHidapiLibraryFile), QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
#define ZARVO_HIDAPI_RESOLVE(name)                                                      \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (loaded.functions.name == nullptr && loaded.failure.isEmpty())                   \
        loaded.failure = QCoreApplication::translate("HidapiLibrary", "%1 缺少函数 %2") \
                             .arg(QString::fromLatin1(kHidapiLibraryFile), QStringLiteral(#name));
    ZARVO_HIDAPI_FUNCTIONS(ZARVO_HIDAPI_RESOLVE)
#undef ZARVO_HIDAPI_RESOLVE
    return loaded;
}
}  // namespace

const HidapiLibrary* loadHidapiLibrary(QString* error) {
    static const Loaded once = load();
    if (!once.failure.isEmpty()) {
        if (error) *error = once.failure;
        return nullptr;
    }
    return &once.functions;
}

}  // namespace zarvo

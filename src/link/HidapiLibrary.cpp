#include "link/HidapiLibrary.h"

#include "common/SharedLibrary.h"

namespace zarvo {

namespace {
struct Loaded {
    HidapiLibrary functions;
    QString failure;  // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: a write may outlive its backend on its own thread.
    SharedLibrary library(kHidapiLibraryFile);
#define ZARVO_HIDAPI_RESOLVE(name) library.resolve(loaded.functions.name, #name);
    ZARVO_HIDAPI_FUNCTIONS(ZARVO_HIDAPI_RESOLVE)
#undef ZARVO_HIDAPI_RESOLVE
    loaded.failure = library.failure();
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

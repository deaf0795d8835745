#include "link/HidapiLibrary.h"

namespace zarvo {

const HidapiLibrary* loadHidapiLibrary(QString* error) {
    // Kept open for the rest of the run: a write may outlive its backend on its own thread.
    static const auto once = loadFunctions<HidapiLibrary>(
        kHidapiLibraryFile, [](SharedLibrary& library, HidapiLibrary& functions) {
            ZARVO_HIDAPI_FUNCTIONS(ZARVO_RESOLVE_FUNCTION)
        });
    if (!once.failure.isEmpty()) {
        if (error) *error = once.failure;
        return nullptr;
    }
    return &once.functions;
}

}  // namespace zarvo

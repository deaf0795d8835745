#pragma once

#include "common/SharedLibrary.h"

#include <QString>

#include <hidapi.h>

namespace zarvo {

// The functions of hidapi's hidraw back end that HidapiBackend calls. The library (and libudev
// below it) is loaded (dlopen) when the first device list is asked for rather than with the
// program, so that it does not delay the window's start.
#define ZARVO_HIDAPI_FUNCTIONS(X) \
    X(hid_close)                  \
    X(hid_enumerate)              \
    X(hid_error)                  \
    X(hid_exit)                   \
    X(hid_free_enumeration)       \
    X(hid_init)                   \
    X(hid_open_path)              \
    X(hid_read_timeout)           \
    X(hid_write)

struct HidapiLibrary {
    ZARVO_HIDAPI_FUNCTIONS(ZARVO_FUNCTION_POINTER)
};

// The soname loaded, the one the program is built against.
inline constexpr char kHidapiLibraryFile[] = "libhidapi-hidraw.so.0";

// Loads the library on the first call and keeps it for the rest of the run. nullptr, with the
// reason in *error, when it or one of its functions cannot be found.
const HidapiLibrary* loadHidapiLibrary(QString* error);

}  // namespace zarvo

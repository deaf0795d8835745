#include "model/Mp3Length.h"

#include "common/SharedLibrary.h"

#include <QFile>

#include <mpg123.h>

#include <cstdio>

namespace zarvo {

namespace {
// libmpg123 is loaded (dlopen) when the first length is asked for rather than with the program,
// so that it does not delay the window's start.
#define ZARVO_MPG123_FUNCTIONS(X) \
    X(mpg123_close)               \
    X(mpg123_delete)              \
    X(mpg123_getformat)           \
    X(mpg123_init)                \
    X(mpg123_length)              \
    X(mpg123_new)                 \
    X(mpg123_open)                \
    X(mpg123_param)               \
    X(mpg123_scan)

struct Mpg123Library {
#define ZARVO_MPG123_POINTER(name) decltype(&::name) name = nullptr;
    ZARVO_MPG123_FUNCTIONS(ZARVO_MPG123_POINTER)
#undef ZARVO_MPG123_POINTER
    bool ready = false;  // loaded, every function found and mpg123_init() done
};

constexpr char kMpg123LibraryFile[] = "libmpg123.so.0";

Mpg123Library loadMpg123() {
    Mpg123Library library;
    SharedLibrary handle(kMpg123LibraryFile);
#define ZARVO_MPG123_RESOLVE(name) handle.resolve(library.name, #name);
    ZARVO_MPG123_FUNCTIONS(ZARVO_MPG123_RESOLVE)
#undef ZARVO_MPG123_RESOLVE
    if (!handle.ok()) {
        std::fprintf(stderr, "zarvo: %s\n", qPrintable(handle.failure()));
        return library;
    }
    // mpg123_init() must run once before any handle.
    library.ready = library.mpg123_init() == MPG123_OK;
    return library;
}

// The library, initialised; nullptr when it cannot be used (said once on the standard error).
const Mpg123Library* mpg123() {
    static const Mpg123Library once = loadMpg123();
    return once.ready ? &once : nullptr;
}
}  // namespace

qint64 mp3LengthMs(const QString& path) {
    const Mpg123Library* lib = mpg123();
    if (lib == nullptr) return -1;
    const Mpg123Library& mpg = *lib;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg.mpg123_new(nullptr, &err);
    if (mh == nullptr) return -1;
    mpg.mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    qint64 result = -1;
    const QByteArray name = QFile::encodeName(path);
    if (mpg.mpg123_open(mh, name.constData()) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg.mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg.mpg123_scan(mh) == MPG123_OK) {
            const off_t samples = mpg.mpg123_length(mh);
            if (samples >= 0) result = static_cast<qint64>(samples) * 1000 / rate;
        }
        mpg.mpg123_close(mh);
    }
    mpg.mpg123_delete(mh);
    return result;
}

}  // namespace zarvo

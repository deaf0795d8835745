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
    ZARVO_MPG123_FUNCTIONS(ZARVO_FUNCTION_POINTER)
};

constexpr char kMpg123LibraryFile[] = "libmpg123.so.0";

// Loaded, every function found and mpg123_init() done.
bool ready(const LoadedFunctions<Mpg123Library>& loaded) {
    if (!loaded.failure.isEmpty()) {
        std::fprintf(stderr, "zarvo: %s\n", qPrintable(loaded.failure));
        return false;
    }
    // mpg123_init() must run once before any handle.
    return loaded.functions.mpg123_init() == MPG123_OK;
}

// The library, initialised; nullptr when it cannot be used (said once on the standard error).
const Mpg123Library* mpg123() {
    static const auto once = loadFunctions<Mpg123Library>(
        kMpg123LibraryFile, [](SharedLibrary& library, Mpg123Library& functions) {
            ZARVO_MPG123_FUNCTIONS(ZARVO_RESOLVE_FUNCTION)
        });
    static const bool usable = ready(once);
    return usable ? &once.functions : nullptr;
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

Mp3Frames findMp3Frame(const QString& path) {
    const Mpg123Library* lib = mpg123();
    if (lib == nullptr) return Mp3Frames::Unknown;
    const Mpg123Library& mpg = *lib;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg.mpg123_new(nullptr, &err);
    if (mh == nullptr) return Mp3Frames::Unknown;
    mpg.mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    Mp3Frames result = Mp3Frames::Unknown;
    const QByteArray name = QFile::encodeName(path);
    if (mpg.mpg123_open(mh, name.constData()) == MPG123_OK) {
        // The format is known once the first frame is read: only its header, not the file.
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        result = mpg.mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0
                     ? Mp3Frames::Found
                     : Mp3Frames::None;
        mpg.mpg123_close(mh);
    }
    mpg.mpg123_delete(mh);
    return result;
}

}  // namespace zarvo

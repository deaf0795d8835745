/*
 * Asks libmpg123 about a file, either for its playing time or just for the presence of a frame.
 * Both functions follow the same course: library set up, handle created, file opened, format read.
 * Each handle is closed only if its open succeeded, but is deleted in either case.
 */
#include "model/Mp3Length.h"

#include <QFile>

#include <mpg123.h>

namespace zarvo {

namespace {
// mpg123_init() must run once before any handle.
bool initialised() {
    // A static local is initialised once, even with several threads calling; a failure is
    // remembered and not retried.
    static const bool ok = mpg123_init() == MPG123_OK;
    return ok;
}
}  // namespace

qint64 mp3LengthMs(const QString& path) {
    if (!initialised()) return -1;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) return -1;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    qint64 result = -1;
    const QByteArray name = QFile::encodeName(path);
    if (mpg123_open(mh, name.constData()) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // The scan walks the entire file, which makes the length below exact instead of an
        // estimate. The rate must be positive because it is the divisor.
        if (mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg123_scan(mh) == MPG123_OK) {
            const off_t samples = mpg123_length(mh);
            // Multiplied first, in 64 bits, to keep the milliseconds: 66150 samples at 44100 Hz
            // give 1500.
            if (samples >= 0) result = static_cast<qint64>(samples) * 1000 / rate;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return result;
}

Mp3Frames findMp3Frame(const QString& path) {
    if (!initialised()) return Mp3Frames::Unknown;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) return Mp3Frames::Unknown;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    Mp3Frames result = Mp3Frames::Unknown;
    const QByteArray name = QFile::encodeName(path);
    if (mpg123_open(mh, name.constData()) == MPG123_OK) {
        // The format is known once the first frame is read: only its header, not the file.
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // None needs a file that did open; a failed open leaves Unknown.
        result = mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK && rate > 0
                     ? Mp3Frames::Found
                     : Mp3Frames::None;
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return result;
}

}  // namespace zarvo

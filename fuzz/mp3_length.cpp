// Any bytes as a voice slot's MP3 file, read by the real length function on libmpg123. The
// file lives in memory (memfd), so an input costs no disk writes.
#include "model/Mp3Length.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Writes data as the whole content of the in-memory file and returns its path.
QString fileWith(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("slot.mp3", 0);
    check(fd >= 0);
    check(ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        check(n > 0);
        done += std::size_t(n);
    }
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fileWith(data, size);
    const qint64 length = zarvo::mp3LengthMs(path);
    check(length >= -1);
    // Reading is a pure function of the bytes.
    check(zarvo::mp3LengthMs(path) == length);
    return 0;
}

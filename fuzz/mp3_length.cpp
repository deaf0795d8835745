// Any bytes as a voice slot's MP3 file, read by the real length function on libmpg123. The
// file lives in memory (memfd), so an input costs no disk writes.
#include "MemoryFile.h"

#include "model/Mp3Length.h"


#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const MemoryFile& file() {
    static const MemoryFile f("slot.mp3");
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = file().write(data, size);
    const qint64 length = zarvo::mp3LengthMs(path);
    check(length >= -1);
    // Reading is a pure function of the bytes.
    check(zarvo::mp3LengthMs(path) == length);
    return 0;
}

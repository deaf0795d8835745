// Feeds any bytes to the site archive reader. What it accepts must hold only the entries it
// promises (voice files in their places, pieces under their own SHA-256, every source naming a
// piece) within the limits, and must come back the same after a write and a second read.
#include "model/SiteArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Small limits, so that a declared size cannot make the fuzzer allocate much.
    zarvo::SiteArchiveLimits limits;
    limits.entries = 64;
    limits.entrySize = 1 << 20;
    limits.totalSize = 4 << 20;
    QString error;
    const std::optional<zarvo::SiteArchive> archive =
        zarvo::decodeSiteArchive(bytes, &error, limits);
    if (!archive) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    for (const auto& [place, voice] : archive->voices)
        if (!zarvo::isVoiceFilePlace(place)) __builtin_trap();
    for (const auto& [sha, piece] : archive->pieces)
        if (zarvo::sha256Hex(piece) != sha) __builtin_trap();
    for (const auto& [path, sha] : archive->sources)
        if (path.isEmpty() || archive->pieces.count(sha) == 0) __builtin_trap();
    if (zarvo::pieceFileNames(archive->sources).size() != archive->sources.size()) __builtin_trap();

    const QByteArray again = zarvo::encodeSiteArchive(*archive, &error);
    const std::optional<zarvo::SiteArchive> back = zarvo::decodeSiteArchive(again, &error);
    if (!back || back->table != archive->table || back->voices != archive->voices ||
        back->pieces != archive->pieces || back->sources != archive->sources ||
        back->program != archive->program)
        __builtin_trap();
    return 0;
}

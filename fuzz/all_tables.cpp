// Feeds any bytes to the reader of the backup of every configuration file. Whatever it accepts
// must survive a write and a second read unchanged, and every problem has a line.
#include "model/AllTablesJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zarvo::AllTablesContent content = zarvo::decodeAllTablesJson(bytes);
    for (const zarvo::TableFileProblem& p : content.problems) {
        if (p.line < 1 || p.text.isEmpty()) __builtin_trap();
    }
    if (!content.ok()) return 0;

    const QByteArray again = zarvo::encodeAllTablesJson(content.tables);
    const zarvo::AllTablesContent back = zarvo::decodeAllTablesJson(again);
    if (!back.ok() || back.tables != content.tables) __builtin_trap();
    return 0;
}

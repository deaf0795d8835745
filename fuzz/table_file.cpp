// Feeds any bytes to the CSV and the JSON reader of table files. The first input byte picks the
// format. Whatever a reader accepts must survive a write and a second read unchanged: the
// formats are lossless for every table they take in.
#include "model/TableFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const zarvo::TableFileFormat format =
        (data[0] & 1) != 0 ? zarvo::TableFileFormat::Json : zarvo::TableFileFormat::Csv;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const zarvo::TableFileContent content = zarvo::decodeTableFile(format, bytes);
    if (content.rows.size() != content.rowLines.size()) __builtin_trap();
    for (const zarvo::TableFileProblem& p : content.problems) {
        if (p.line < 1 || p.text.isEmpty()) __builtin_trap();
    }
    if (!content.ok()) return 0;

    const QByteArray again = zarvo::encodeTableFile(format, content.rows, content.parameters);
    const zarvo::TableFileContent back = zarvo::decodeTableFile(format, again);
    if (!back.ok() || back.rows != content.rows || back.parameters != content.parameters)
        __builtin_trap();
    return 0;
}

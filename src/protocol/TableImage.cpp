/*
 * Lays out parameters and rows as one image of 32-byte blocks, stopping at the first row that
 * TableRecord refuses.
 */
#include "protocol/TableImage.h"

#include "protocol/TableRecord.h"

namespace zarvo {

TableImage::Built TableImage::build(const SystemParameters& params,
                                    const std::vector<RelationRow>& rows) {
    Built out;
    // Sized for all rows in advance: with 3 rows, the last one skipped, the image has 128 bytes,
    // records at 32 and 64, and filler from 96.
    QByteArray image((qsizetype(rows.size()) + 1) * kBlockSize, static_cast<char>(0xFF));
    image.replace(0, kBlockSize, ParameterBlock::encode(params));
    qsizetype next = kBlockSize;
    for (const RelationRow& row : rows) {
        const TableRecord::Encoded rec = TableRecord::encode(row);
        switch (rec.kind) {
            case TableRecord::Kind::Refused:
                out.error = rec.error;
                // bytes is still empty here, so no partial image gets out.
                return out;
            case TableRecord::Kind::Skipped:
                ++out.skipped;
                break;
            case TableRecord::Kind::Record:
                image.replace(next, kBlockSize, rec.bytes);
                next += kBlockSize;
                ++out.records;
                break;
        }
    }
    out.bytes = image;
    return out;
}

}  // namespace zarvo

#pragma once

#include "common/RelationRow.h"
#include "protocol/ParameterBlock.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zarvo {

// The host table's byte image: (R + 1) blocks of 32 bytes, block 0 the parameters, then one
// record per row in the given order. A skipped row takes no block, so the image then ends with
// one 0xFF block per skipped row.
class TableImage {
public:
    static constexpr int kBlockSize = 32;

    struct Built {
        QByteArray bytes;  // empty when refused
        QString error;     // names the first row that cannot be sent
        int records = 0;   // blocks written after the parameter block
        int skipped = 0;
        bool ok() const { return error.isEmpty(); }
    };

    static Built build(const SystemParameters& params, const std::vector<RelationRow>& rows);

    // (32 R + 85) / 54, the frames the image of R rows needs.
    static int frameCountForRows(int rows) { return (32 * rows + 85) / 54; }
};

}  // namespace zarvo

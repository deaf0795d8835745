#pragma once

#include "common/RelationColumns.h"

#include <QString>

#include <array>
#include <optional>

namespace zarvo {

// One row of table Relation exactly as stored: its id, and each column's value with NULL kept
// apart from an empty text. What an undo writes back, so that the row returns to its place in
// table order with the very values it had.
struct StoredRecord {
    qint64 id = 0;
    std::array<std::optional<QString>, kRelationColumnCount> values;

    bool operator==(const StoredRecord&) const = default;
};

}  // namespace zarvo

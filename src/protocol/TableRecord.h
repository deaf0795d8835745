#pragma once

#include "common/RelationRow.h"

#include <QByteArray>
#include <QString>

namespace zarvo {

// One 32-byte block of the table image, the form in which a correspondence row travels
// between PC and host.
class TableRecord {
public:
    static constexpr int kSize = 32;

    enum class Kind {
        Record,   // bytes holds the 32-byte block
        Skipped,  // a call row without display text takes no block
        Refused,  // the row cannot be sent; error names it by its feature code
    };
    struct Encoded {
        Kind kind = Kind::Refused;
        QByteArray bytes;
        QString error;
    };

    // Builds the block for a stored row. Texts go to the host as GBK bytes. Refuses, before
    // anything is sent, a row whose texts are shorter than the positions the block reads
    // (the host would otherwise get stray bytes) and a feature code that is not six
    // hexadecimal digits.
    static Encoded encode(const RelationRow& row);

    // Reads a block the host sent back into a row of the configuration file fileName.
    // bytes must hold kSize bytes.
    static RelationRow decode(const quint8* bytes, const QString& fileName);

    // Code + Key, as the messages name a row.
    static QString featureCode(const RelationRow& row);
};

}  // namespace zarvo

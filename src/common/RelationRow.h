#pragma once

#include <QString>

#include <array>

namespace zarvo {

// One row of table Relation: one key of one caller in one configuration file. A value the store
// holds as NULL reads as an empty text.
struct RelationRow {
    QString code, key, type, name, display, folder, mp3Name;
    std::array<QString, 5> cancels;
    QString noticeVoice;
    std::array<QString, 8> voices;  // Voice1..Voice8
    QString fileName;

    bool operator==(const RelationRow&) const = default;
};

}  // namespace zarvo

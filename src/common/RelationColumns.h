#pragma once

#include "common/RelationRow.h"

#include <QtGlobal>

#include <array>
#include <cstddef>

namespace zarvo {

// How a table file or the grid's rules treat the text of a column.
enum class ColumnRule {
    None,
    Code,         // five hexadecimal digits
    Key,          // one hexadecimal digit in either case (storedKey), unique within the code
    KeyType,      // an item of the type drop-down
    DisplayText,  // at most four GBK bytes, no control character
    DisplayMode,  // an item of the display mode drop-down
    VoiceFolder,  // empty or VAVOR_ and two to seven digits
    VoiceFile,    // empty or three digits and .mp3
    VoicePath,    // no control character, a file name's characters, at most kVoicePathMaxBytes
};

// How the CSV form keeps a text unchanged through a spreadsheet.
enum class CsvGuard {
    Always,       // written as a formula giving the text: codes, keys and display texts
    WhenChanged,  // a formula only for a text that a spreadsheet would trim or read as a value
};

// One column of table Relation and everything that reads or writes it: the store, the table
// files, the grid and the rules.
struct RelationColumn {
    const char* storeName;  // the column of table Relation
    // The member of a row object in the JSON form; nullptr: not in the table files.
    const char* jsonKey;
    int jsonIndex;  // -1: the member is a text; else the place in the member's array
    const char*
        heading;    // the CSV heading, and the grid's heading (context zarvo::CorrespondenceTable)
    int gridText;   // the place among the grid's texts (GridRows); -1: not in the grid
    bool editable;  // the user edits it in the grid
    bool identity;  // code, key and file name: which row, not what the row holds
    bool onHost;    // the host's table holds it: a table upload stores it
    CsvGuard csvGuard;
    ColumnRule rule;
    QString& (*field)(RelationRow&);

    const QString& of(const RelationRow& row) const { return field(const_cast<RelationRow&>(row)); }
    QString& of(RelationRow& row) const { return field(row); }
};

// The columns of table Relation in stored order (Code .. FileName), the order of RelationRow.
// Adding a column to RelationRow and here is all the store, the CSV and JSON forms, their
// readers' checks and the grid need; a column the grid shows also needs its GridColumn.
inline constexpr std::array<RelationColumn, 22> kRelationColumns{{
    // clang-format off
    {"Code", "code", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "特征码"), 0, false, true, true,
     CsvGuard::Always, ColumnRule::Code, [](RelationRow& r) -> QString& { return r.code; }},
    {"Key", "key", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "键值"), 1, true, true, true,
     CsvGuard::Always, ColumnRule::Key, [](RelationRow& r) -> QString& { return r.key; }},
    {"Type", "type", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "类型"), 2, true, false, true,
     CsvGuard::WhenChanged, ColumnRule::KeyType, [](RelationRow& r) -> QString& { return r.type; }},
    {"Name", "name", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "显示内容"), 3, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.name; }},
    {"Display", "display", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "显示方式"), 4, true, false,
     true, CsvGuard::WhenChanged, ColumnRule::DisplayMode,
     [](RelationRow& r) -> QString& { return r.display; }},
    {"Folder", "folder", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "语音目录"), 5, false, false,
     true, CsvGuard::WhenChanged, ColumnRule::VoiceFolder,
     [](RelationRow& r) -> QString& { return r.folder; }},
    {"Mp3Name", "mp3Name", -1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "语音文件"), 6, false, false,
     true, CsvGuard::WhenChanged, ColumnRule::VoiceFile,
     [](RelationRow& r) -> QString& { return r.mp3Name; }},
    {"Cancel1", "cancels", 0, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "取消1"), 7, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.cancels[0]; }},
    {"Cancel2", "cancels", 1, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "取消2"), 8, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.cancels[1]; }},
    {"Cancel3", "cancels", 2, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "取消3"), 9, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.cancels[2]; }},
    {"Cancel4", "cancels", 3, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "取消4"), 10, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.cancels[3]; }},
    {"Cancel5", "cancels", 4, QT_TRANSLATE_NOOP("zarvo::CorrespondenceTable", "取消5"), 11, true, false, true,
     CsvGuard::Always, ColumnRule::DisplayText, [](RelationRow& r) -> QString& { return r.cancels[4]; }},
    {"NoticeVoice", "notice", -1, "提示音", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.noticeVoice; }},
    {"Voice1", "voices", 0, "语音1", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[0]; }},
    {"Voice2", "voices", 1, "语音2", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[1]; }},
    {"Voice3", "voices", 2, "语音3", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[2]; }},
    {"Voice4", "voices", 3, "语音4", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[3]; }},
    {"Voice5", "voices", 4, "语音5", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[4]; }},
    {"Voice6", "voices", 5, "语音6", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[5]; }},
    {"Voice7", "voices", 6, "语音7", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[6]; }},
    {"Voice8", "voices", 7, "语音8", -1, false, false, false, CsvGuard::WhenChanged,
     ColumnRule::VoicePath, [](RelationRow& r) -> QString& { return r.voices[7]; }},
    {"FileName", nullptr, -1, nullptr, -1, false, true, false, CsvGuard::WhenChanged,
     ColumnRule::None, [](RelationRow& r) -> QString& { return r.fileName; }},
    // clang-format on
}};

inline constexpr int kRelationColumnCount = int(kRelationColumns.size());

// The columns of the table files (all but the file name), and of the grid.
inline constexpr int kTableFileColumnCount = [] {
    int n = 0;
    for (const RelationColumn& c : kRelationColumns) n += c.jsonKey != nullptr ? 1 : 0;
    return n;
}();
inline constexpr int kGridTextCount = [] {
    int n = 0;
    for (const RelationColumn& c : kRelationColumns) n += c.gridText >= 0 ? 1 : 0;
    return n;
}();

// The column shown as grid text t (0 .. kGridTextCount-1).
inline constexpr std::array<const RelationColumn*, kGridTextCount> kGridTextColumns = [] {
    std::array<const RelationColumn*, kGridTextCount> out{};
    for (const RelationColumn& c : kRelationColumns)
        if (c.gridText >= 0) out[size_t(c.gridText)] = &c;
    return out;
}();
inline const RelationColumn& gridTextColumn(int t) {
    return *kGridTextColumns[size_t(t)];
}

}  // namespace zarvo

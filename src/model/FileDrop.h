#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// What a file dropped on the main window does: a table file (.csv, .json) anywhere on it is
// offered for import as 导入表格… does; an MP3 file on a voice slot fills that slot as 浏览
// does; anything else is refused, with a word for the status row.
struct FileDrop {
    enum class Kind { ImportTable, FillSlot, Refuse };
    Kind kind = Kind::Refuse;
    QString path;
    int slot = -1;  // VoiceSlots index, for FillSlot
    QString word;   // for Refuse

    // localPaths: the local files of the drop, empty strings for items that are not local
    // files; slot: the voice slot under the drop, -1 for none.
    static FileDrop decide(const QStringList& localPaths, int slot);
};

}  // namespace zarvo

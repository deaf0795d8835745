#pragma once

#include "model/VoiceSlots.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zarvo {

class Workspace;

// What 设置所选行 changes in each selected row. A field without a value stays as it is in each
// row; an empty value empties it.
struct RowsEdit {
    std::optional<QString> type;
    std::optional<QString> displayMode;
    std::array<std::optional<QString>, 5> cancels;
    // By slot index (VoiceSlots: 语音1..语音8, then 提示音). A row's other slots keep its stored
    // voices; the voice file is built only for rows where a slot was given.
    std::array<std::optional<QString>, VoiceSlots::kCount> voices;
    // The first display text of a sequence (A01, 101) given to the call rows in row order;
    // empty for none.
    QString firstName;

    bool touchesVoices() const;
    bool empty() const;
};

// 设置所选行: applies edit to table rows `rows` with the grid's rules, then stores each row as
// 设置对应关系 does (prepareRow, writeRow), in row order, so that each voice number counts from
// the rows set before it. The rows go in one transaction, with one progress report
// (TransferStatus::Kind::Rows) and a stop through Workspace::requestCancel after any row.
//
// Whole or not at all: a name of the sequence that breaks the display-text rule, a slot file
// without an MPEG audio frame, a voice file that cannot be made or written, a row the store
// refuses, or a stop, rolls back the rows stored so far and puts back the voice files replaced
// so far, and the table is as before. A kill on the way is settled by the next start
// (ChangeJournal): the voice files are put back when the rows were not committed and kept when
// they were. A slot file that cannot be read is only a warning. True when every row was stored.
bool SetSelectedRows(Workspace& ws, std::vector<int> rows, const RowsEdit& edit);

}  // namespace zarvo

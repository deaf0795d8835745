#pragma once

#include "common/RelationRow.h"
#include "model/VoiceFileBuilder.h"

#include <QString>
#include <QStringList>

namespace zarvo {

class Workspace;

// Button 1026: writes table row `row` and the voice slots to the store, building the key's
// voice file when a slot is filled, then reloads the table, keeping the other rows' unstored
// edits. False when the row is out of range, no voice number can be given, a slot file holds no
// MPEG audio frame or the voice file cannot be made (nothing is stored, the old voice file and
// the slots stay), or the store refused the row (the cause is shown). A slot file that cannot
// be read is warned about, and the row is stored.
bool SetCorrespondence(Workspace& ws, int row);

// The per-row part of SetCorrespondence, shared with the edits over many rows.
//
// One table row turned into the row to store, with its voice file built beside its place
// (voice.pending) when a slot is filled; CommitVoiceFile puts it in place once the row is
// stored.
struct PreparedRow {
    RelationRow row;
    VoiceBuildResult voice;
    QString voicePath;  // where the voice file goes; empty when none is built
};

// Turns table row s and the slot captions (write order: notice voice, voices 1..8) into the
// row to store: the display text as stored, the mode it implies, a voice number by
// CorrespondenceTable::voiceNumber when the row has slots but no voice file name, and the voice
// file built. False, with the reason shown, when a slot file holds no MPEG audio frame
// (notMp3SlotMessage), no voice number can be given or the voice file cannot be made; a slot
// file that cannot be read is only a warning. With buildVoice false the captions are stored as
// they are and the row keeps its voice file: no number, no build (and no slot file is read).
bool prepareRow(Workspace& ws, int s, const QStringList& slotsInWriteOrder, PreparedRow* out,
                bool buildVoice = true);

// Updates the stored row of the same caller code, key and file, or inserts it when there is
// none. False when the store refused it (nothing shown).
bool writeRow(Workspace& ws, const RelationRow& v);

}  // namespace zarvo

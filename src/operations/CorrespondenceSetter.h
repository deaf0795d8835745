#pragma once

#include <QString>

namespace zarvo {

class CorrespondenceModel;
class Workspace;

// A call row's display text as stored: right-aligned to four GBK bytes, lower case.
QString storedDisplayText(const QString& text);

// The voice number of a call row: counted from the nearest row above or below, seen from the
// bottom, that already has a voice file name; the row index itself when none has.
int voiceNumber(const CorrespondenceModel& grid, int selectedRow);

// Button 1026: writes the selected grid row and the voice slots to the store, building the
// key's voice file when a slot is filled, then reloads the table. No selection: nothing happens.
void SetCorrespondence(Workspace& ws);

}  // namespace zarvo

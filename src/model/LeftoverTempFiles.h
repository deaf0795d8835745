#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zarvo {

// What a killed copy of the program leaves behind, each kind only where the program writes it:
//  - in the program folder itself, a save into it (the save dialogs start there) built beside
//    its place: "<name>.zvc|json|csv|pdf|txt.XXXXXX", and the folders a change of a whole
//    configuration file sets aside: ".copy-XXXXXX", ".remove-XXXXXX";
//  - in a configuration file's folder <name>/, the export's copy "<name>.zvc.XXXXXX";
//  - in its voice folders <name>/<folder>/, a voice file being built "NNN.mp3.XXXXXX", the
//    window's undo copy "NNN.mp3.undo-XXXXXX", and an edit's kept files
//    ".NNN.mp3.zarvo-kept" / ".NNN.mp3.zarvo-none".
// XXXXXX is six letters, as QSaveFile, QTemporaryFile and QTemporaryDir make them. Anything else
// stays, whatever its name. Saves may be running in another copy: those files go only when
// they are older than an hour. The voice folders of a name another running copy has open are
// left alone (its builds, its undo copies, its edit). keep names the paths still needed by
// changes that are not settled (ChangeJournal), which stay too. Links are not followed.
// Returns how many leftovers were removed.
int removeLeftoverTempFiles(const QString& programFolder, const QStringList& keep = {},
                            const QDateTime& now = QDateTime::currentDateTime());

// Whether fileName has the form of a temporary file a save builds beside target's name.
bool isLeftoverTempName(const QString& fileName, const QString& target);

}  // namespace zarvo

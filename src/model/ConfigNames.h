#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// A configuration name becomes a folder under the program folder (its voice folders live
// there), so it must be one plain path component, and none of the program's own entries there.
// Returns the refusal message, or an empty text when the name is acceptable. The empty name is
// left to the caller's own message. Every place that makes a name (new, learn, import, restore,
// rename, copy, a backup's names) asks this one question.
QString unsafeConfigNameMessage(const QString& name);

// The same rule for a voice folder or voice file name taken from the grid.
bool isSinglePathComponent(const QString& name);

// The entries the program keeps in its folder beside the voice folders of the names: the
// database folder, the host backups, the voice pieces of unpacked sites, set.txt, the simulated
// host's state files and, in a portable install, the programs and their data.
QStringList programFolderEntries();

// Whether name is one the program uses itself: one of programFolderEntries() or a table file
// of the simulated host ("simulated-host.json.table-GENERATION"), compared without regard to
// case, or a name that starts with a dot (the lock folder, a change's journal and the
// folders set aside while a change runs are all hidden). A database may hold such a name from
// an older version: it still opens, but no folder is ever made, moved or deleted for it.
bool isReservedConfigName(const QString& name);

}  // namespace zarvo

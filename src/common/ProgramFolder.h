#pragma once

#include <QString>

namespace zarvo {

// The folder that holds Database/, set.txt and the configuration and voice folders (the help
// documents are installed with the program, common/DataFiles). Returned with a trailing '/'.
//  - home, when given (--home DIR);
//  - else the executable's folder when it contains Database/ (a portable install);
//  - else $XDG_DATA_HOME/Lumaro/Zarvo/.
// The folder is created when missing: the default one private (makePrivateFolder), a folder
// the user named with its parent's usual mode.
QString resolveProgramFolder(const QString& home, const QString& executableDir);

// Makes folder and its missing parents, each one it makes with mode 0700 whatever the umask,
// so that the program's data (the database, the host's backups) is not readable by other
// users; a folder that exists already keeps its mode. False when it cannot be made.
bool makePrivateFolder(const QString& folder);

// Database/MMZarvo.db under the program folder.
QString databasePath(const QString& programFolder);

}  // namespace zarvo

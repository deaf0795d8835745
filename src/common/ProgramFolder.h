#pragma once

#include <QString>

namespace zarvo {

// The folder that holds Database/, set.txt and the configuration and voice folders (the help
// documents are installed with the program, common/DataFiles). Returned with a trailing '/'.
//  - home, when given (--home DIR);
//  - else the executable's folder when it contains Database/ (a portable install);
//  - else $XDG_DATA_HOME/Lumaro/Zarvo/.
// The folder is created when missing.
QString resolveProgramFolder(const QString& home, const QString& executableDir);

// Database/MMZarvo.db under the program folder.
QString databasePath(const QString& programFolder);

}  // namespace zarvo

#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// The kinds of file the program saves, each with its own remembered folder.
enum class SavedKind { TableFile, SiteSheet, Zvc, AllTables, SupportLog, SiteArchive };

// The save dialog for one kind of file. It opens in the folder that kind was last saved in
// (the program folder the first time, or when that folder is gone), with suggestedName in
// the name field, and remembers the chosen file's folder in the profile for the next time;
// when the profile cannot be written, says so and still returns the path. Empty when the user
// cancelled.
QString AskSavePath(Workspace& ws, SavedKind kind, const QString& filter, const QString& suffix,
                    const QString& suggestedName = {});

// The open configuration file's name with suffix, "大厅.csv"; empty when none is open.
QString CurrentFileNameWith(const Workspace& ws, const QString& suffix);

}  // namespace zarvo

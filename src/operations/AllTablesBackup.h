#pragma once

#include "common/TrText.h"

#include <QString>
#include <QtGlobal>

namespace zarvo {

class Workspace;

// 备份全部: writes every configuration file of the store into one JSON document at path
// (model/AllTablesJson), replaced whole or not at all. Shows progress and stops on the user's
// cancel (TableWork) without touching the file. Nothing of the workspace changes. True when
// the file was written.
bool ExportAllTables(Workspace& ws, const QString& path);

// 恢复全部备份: stores every configuration file of the document at path.
//  - A damaged document (unreadable, bad JSON, a row against the grid's rules, a bad or
//    repeated name) stores nothing and lists every fault at once, titled kImportFailedTitle.
//  - A file is stored under its own name when that is free: not in the store, not open in any
//    window, no folder of that name beside the program. Otherwise under the first free of
//    "name(2)", "name(3)", ...; the message at the end names each file given another name.
//  - Every row of every file goes in one transaction: all of them or none, also when the user
//    cancels. No voice file is built and the profile is left alone; the current file stays.
// True when the rows were stored.
bool ImportAllTables(Workspace& ws, const QString& path);

// The window's save (save true) or open dialog for such a document; empty when cancelled.
QString AskAllTablesPath(Workspace& ws, bool save);

// The largest such document a restore reads.
inline constexpr qint64 kAllTablesSizeLimit = 256 * 1024 * 1024;

inline constexpr TrText kAllTablesFilter{
    "AllTablesBackup", QT_TRANSLATE_NOOP("AllTablesBackup", "JSON文件(*.json);;所有文件(*)")};

}  // namespace zarvo

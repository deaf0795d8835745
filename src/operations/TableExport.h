#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// 导出表格: writes the rows of configuration file name to path, as CSV or JSON by the path's
// extension (model/TableFile); a JSON file also carries the system parameters of the profile.
// Any other extension is refused (unwritableTableFileMessage) and nothing is written.
// The file is replaced whole or not at all. Shows "表格已导出到 PATH", or why the file could not be
// written. A large file shows its progress and stops on the user's cancel (TableWork), leaving
// the old file as it was. Nothing of the workspace changes: not the current file, its name, its
// lock or the grid.
bool ExportTable(Workspace& ws, const QString& name, const QString& path);

// 导出表格… of the window: asks for the path with the save dialog (kTableFileFilter) and exports
// the current configuration file there. False when there is no current file (said so), the
// dialog was cancelled or the file could not be written.
bool ExportCurrentTable(Workspace& ws);

}  // namespace zarvo

#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// Writes the ".zvc" export at path (writeZvc) and shows its notice: "文件保存成功！" on
// success, else why it could not be written. True when it was written.
bool WriteZvcExport(Workspace& ws, const QString& path);

// Save (32784): writes the ".zvc" export to the path of the last export, asking for one with
// the save dialog the first time. False when the dialog was cancelled or the file could not be
// written (then the next Save asks again).
bool Save(Workspace& ws);

// Save as (32785): asks for a path every time and writes the export there at once.
//
// Neither touches the current configuration file, its name, its lock or the grid.
bool SaveAs(Workspace& ws);

}  // namespace zarvo

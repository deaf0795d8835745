#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// 文件 → 最近打开 over RecentFiles for the workspace's program folder.

// A configuration file opened (by 打开 or from the list) goes first in the list. A profile that
// cannot be written is told.
void NoteOpenedFile(Workspace& ws, const QString& name);

// Opens name from the list as 打开 does (OpenFile), when the database still holds it. A name it
// no longer holds is not opened but taken off the list, and the returned word for the status
// row says so; empty otherwise.
QString OpenRecentFile(Workspace& ws, const QString& name);

}  // namespace zarvo

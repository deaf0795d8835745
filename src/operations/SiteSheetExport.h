#pragma once

#include "model/SiteSheet.h"

#include <QString>

namespace zarvo {

class Workspace;

// The site sheet of configuration file name: its stored rows, the host parameters of the
// profile, dated today.
SiteSheet siteSheetOf(Workspace& ws, const QString& name);

// 文件 → 打印对照表… and zarvo-cli sheet: writes the site sheet of file name as a PDF to path
// and says where. Refused, with nothing written, without a QGuiApplication (a PDF needs one);
// a write that fails is shown with its cause. True when the file was written.
bool WriteSiteSheet(Workspace& ws, const QString& name, const QString& path);

// 打印对照表… of the window, to a PDF: asks for the path with the save dialog and writes the
// current file's sheet there. False when there is no current file (said so), the dialog was
// cancelled, or the write failed.
bool WriteCurrentSiteSheet(Workspace& ws);

// Whether there is a current file to print; says so when there is none.
bool HasSheetToPrint(Workspace& ws);

}  // namespace zarvo

#pragma once

#include "model/TableCheck.h"

#include <QCoreApplication>
#include <QString>

namespace zarvo {

class Workspace;

// Title of the check's list window and of the download's report of what the check found.
inline QString tableCheckTitle() {
    return QCoreApplication::translate("TableCheck", "检查对应关系表");
}

// 检查对应关系表: checks the rows configuration file name holds in the store, in table order,
// as the download would send them (checkTable). Needs no host.
TableCheckResult CheckStoredTable(Workspace& ws, const QString& name);

// The download's check, before any frame: every error at once in one message box, and false;
// else the warnings (rows the download leaves out) in one box, and true.
bool VerifyBeforeDownload(Workspace& ws, const QString& name);

}  // namespace zarvo

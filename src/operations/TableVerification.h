#pragma once

#include "model/TableCheck.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace zarvo {

class Workspace;

// Title of the check's list window and of the download's report of what the check found.
inline QString tableCheckTitle() {
    return QCoreApplication::translate("TableCheck", "检查对应关系表");
}

// 检查对应关系表: checks the rows configuration file name holds in the store, in table order,
// as the download would send them (checkTable), whether each call row with voices has its voice
// file, and whether each cancel text names a call row. Needs no host.
TableCheckResult CheckStoredTable(Workspace& ws, const QString& name);

// The download's check, before any frame: every error at once in one message box, and false;
// else the warnings (rows the download leaves out) in one box, and true. The rows checked, in
// table order, go to *checked when it is given, so that the download sends the very rows it
// checked without reading them from the store again.
bool VerifyBeforeDownload(Workspace& ws, const QString& name,
                          std::vector<RelationRow>* checked = nullptr);

}  // namespace zarvo

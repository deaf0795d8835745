#pragma once

#include "model/TableDiff.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace zarvo {

class Workspace;

// Title of the comparison's list window and of its reports.
inline QString hostComparisonTitle() {
    return QCoreApplication::translate("HostComparison", "与主机比较");
}

// 与主机比较: fetches the host's table (FetchHostTable, with the transfer's figures and its
// cancel) and compares it with what a download of configuration file name would leave there
// (diffWithHost, the profile's parameters). Nothing is stored, neither rows nor parameters. A
// failed or cancelled fetch is shown and gives nothing.
std::optional<TableDiff> CompareWithHost(Workspace& ws, const QString& name);

}  // namespace zarvo

#pragma once

#include "link/HidBackend.h"

#include <QString>

namespace zarvo {

// What the user is told when the host is listed but cannot be opened: for no access, the node
// and how to install the udev rule shipped with the program (udevRule: its path, empty when it
// is not found); for any other reason, the node and the system's own words (reason).
QString openFailureText(const QString& node, OpenFailure failure, const QString& reason,
                        const QString& udevRule);

// Whether path is a file in one of the folders udev reads its rules from.
bool isInUdevRulesFolder(const QString& path);

}  // namespace zarvo

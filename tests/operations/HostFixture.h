#pragma once

#include "operations/WorkspaceFixture.h"

#include <vector>

namespace zarvo::test {

// The workspace fixture with the helpers of the host operations' tests.
class HostFixture : public WorkspaceFixture {
protected:
    // Stores rows under name and makes it the current, loaded file.
    void openFileWith(const QString& name, std::vector<RelationRow> rows);

    // The payload part (bytes 3..) of every report the host accepted.
    std::vector<QByteArray> writtenPayloads() const;
};

}  // namespace zarvo::test

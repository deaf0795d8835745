#pragma once

#include "common/RelationRow.h"
#include "common/SystemParameters.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

// One field that differs: its name as the grid or the parameter dialog calls it, the host's
// value and the value a download would give it.
struct FieldChange {
    QString field;
    QString host;
    QString file;

    bool operator==(const FieldChange&) const = default;
};

// A record the host and the file both hold, with the fields that differ.
struct RecordChange {
    QString code;  // the feature code, Code followed by Key
    std::vector<FieldChange> fields;

    bool operator==(const RecordChange&) const = default;
};

// What a download of a configuration file would change in the host's table: records it would
// add, records it would remove, records whose fields it would change (matched by feature
// code), and the parameters it would change. The clock is not compared.
struct TableDiff {
    std::vector<RelationRow> added;    // in the file's order
    std::vector<RelationRow> removed;  // in the host's order
    std::vector<RecordChange> changed;
    std::vector<FieldChange> parameters;

    bool empty() const {
        return added.empty() && removed.empty() && changed.empty() && parameters.empty();
    }
    // One line each: added, removed, changed (one line per record, its fields joined), then
    // the parameters.
    QStringList lines() const;
    // The feature code each of lines() is about, in the same order; empty for a parameter's.
    QStringList lineCodes() const;
    // "新增 N 条，删除 M 条，修改 K 条，参数 P 项" or "与主机相同"
    QString summary() const;
};

// Compares the host's records and parameters (as an upload reads them) with what a download of
// fileRows and fileParams would leave on the host: each row goes through the record the
// download builds and back, so that only what the host can hold is compared. Rows the download
// leaves out or refuses take no part.
TableDiff diffWithHost(const std::vector<RelationRow>& fileRows, const SystemParameters& fileParams,
                       const std::vector<RelationRow>& hostRecords,
                       const SystemParameters& hostParams);

}  // namespace zarvo

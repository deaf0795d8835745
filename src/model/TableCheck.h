#pragma once

#include "common/RelationRow.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

// One thing wrong with one row of a configuration file. An error keeps the table from being
// sent; a warning names a row the download sends differently from what the grid shows, or
// leaves out.
struct TableCheckProblem {
    enum class Severity { Error, Warning };

    int row = 0;   // the grid's 编号: the row's place in table order, from 1
    QString code;  // the feature code, Code followed by Key
    Severity severity = Severity::Error;
    QString text;  // what is wrong

    bool operator==(const TableCheckProblem&) const = default;
    bool isError() const { return severity == Severity::Error; }
    // "错误" or "警告"
    QString severityText() const;
    // "第N行 特征码 XXXXXK 错误：text"
    QString message() const;
};

struct TableCheckResult {
    std::vector<TableCheckProblem> problems;  // by row, then in the order found

    int errorCount() const;
    int warningCount() const;
    bool hasErrors() const { return errorCount() > 0; }
    // The problems of one severity, one message each.
    QStringList messages(TableCheckProblem::Severity severity) const;
    // "错误 N 个，警告 M 个"
    QString summary() const;
};

// Checks the rows of one configuration file, in table order, as the download would send them:
// the grid's rules (a feature code of five hexadecimal digits and a key of one hexadecimal
// digit, storedKey, unique within the file whatever its case; a type and a display mode of the
// grid's drop-downs; texts of at most four GBK bytes) and what the host's record needs (a call's
// display text of at least three bytes, cancel texts of three bytes). A row without a type, and a
// call row without display text, are warnings: the download leaves them out. Fields the grid
// never writes (rowFieldFaults: among them the voice folder's and file's forms) are errors in any
// row. Every problem of every row is listed, not only the first.
//
// With configFolder (the configuration file's folder, ending in '/'), the check of
// 检查对应关系表 also warns about what the download sends but the host cannot use as meant: a call
// row with voices whose voice file (configFolder + folder + '/' + file) is missing or empty, and
// a cancel text of a "取消其他" row that is the display text of no call row of the rows.
TableCheckResult checkTable(const std::vector<RelationRow>& rows,
                            const QString& configFolder = QString());

}  // namespace zarvo

#pragma once

#include "common/RelationRow.h"
#include "common/SystemParameters.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

// What the printed site sheet of one configuration file says, line by line, before any page
// is laid out: the heading lines (file name, date, host parameters) and one line per caller
// with each of its keys. The PDF writer only puts these lines on pages.
struct SiteSheet {
    QString title;             // "呼叫器对照表：" + file name
    QStringList headingLines;  // the date, then the host parameters
    QStringList callerLines;   // one per caller, in the order the callers were learned
    // For each caller, the line that opens the rest of its entry on the next page when the
    // entry is longer than a page: its number and code, "3. 特征码 0A3F7（续）".
    QStringList callerContinuations;
    int keyCount = 0;  // rows of the file

    bool operator==(const SiteSheet&) const = default;
};

// The sheet of file fileName from its stored rows (table order). A caller's keys stay together
// under its first row; each key shows its type, display text, mode, cancel targets and voice
// files (the key's own file and the slot files it was built from, by file name). A key
// without a type is listed as 未设置.
SiteSheet buildSiteSheet(const QString& fileName, const std::vector<RelationRow>& rows,
                         const SystemParameters& params, const QDate& date);

// The text of one key as the sheet prints it, e.g. "键1 呼叫 “a01” 闪烁 语音 VAVOR_00/000.mp3".
QString siteSheetKeyText(const RelationRow& row);

}  // namespace zarvo

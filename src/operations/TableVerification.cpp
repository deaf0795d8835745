/*
 * Runs checkTable over a configuration file's stored rows, either handing back the result or
 * deciding whether a download may go on.
 */
#include "operations/TableVerification.h"

#include "operations/Workspace.h"

namespace zarvo {

TableCheckResult CheckStoredTable(Workspace& ws, const QString& name) {
    return checkTable(ws.store.SelectFileRows(name), ws.programFolder + name + QLatin1Char('/'));
}

bool VerifyBeforeDownload(Workspace& ws, const QString& name, std::vector<RelationRow>* checked) {
    std::vector<RelationRow> rows = ws.store.SelectFileRows(name);
    // No folder is passed here, unlike in CheckStoredTable.
    const TableCheckResult result = checkTable(rows);
    // Errors return before the warnings are looked at, and leave *checked untouched.
    if (result.hasErrors()) {
        const QStringList lines = result.messages(TableCheckProblem::Severity::Error);
        ws.prompter.show(
            QCoreApplication::translate("TableCheck", "对应关系表中有错误，未下发任何数据：") +
                QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
            tableCheckTitle(), MsgIcon::Error);
        return false;
    }
    if (result.warningCount() > 0) {
        const QStringList lines = result.messages(TableCheckProblem::Severity::Warning);
        ws.prompter.show(QCoreApplication::translate("TableCheck", "以下行不会下发到主机：") +
                             QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
                         tableCheckTitle(), MsgIcon::Exclamation);
    }
    // The caller gets the very rows that were checked, including those just named as left out,
    // without a second read of the store.
    if (checked) *checked = std::move(rows);
    return true;
}

}  // namespace zarvo

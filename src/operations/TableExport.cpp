/*
 * Writes one configuration file's stored rows out as a CSV or JSON table file. ExportTable picks
 * the format from the path, then sends head, rows and tail through a RowEncoder into a StepFile as
 * the store visits the rows, and commits only at the end. ExportCurrentTable asks for the path and
 * hands over to it.
 */
#include "operations/TableExport.h"

#include "model/ParameterProfile.h"
#include "model/TableCsv.h"
#include "model/TableFile.h"
#include "model/TableJson.h"
#include "operations/SaveDialog.h"
#include "operations/TableWork.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

// The rows of a file in a table file's form, a row at a time.
class RowEncoder {
public:
    RowEncoder(TableFileFormat format, const std::optional<SystemParameters>& parameters)
        : m_format(format), m_parameters(parameters) {}
    QByteArray head() const {
        return m_format == TableFileFormat::Json ? m_json.head(m_parameters) : m_csv.heading();
    }
    // Not const, unlike head and tail: a writer may carry state from row to row, so one encoder
    // serves one file.
    QByteArray row(const RelationRow& r) {
        return m_format == TableFileFormat::Json ? m_json.row(r) : m_csv.row(r);
    }
    QByteArray tail() const {
        return m_format == TableFileFormat::Json ? m_json.tail() : QByteArray();
    }

private:
    TableFileFormat m_format;
    std::optional<SystemParameters> m_parameters;
    TableCsvWriter m_csv;
    TableJsonWriter m_json;
};

}  // namespace

bool ExportTable(Workspace& ws, const QString& name, const QString& path) {
    // ExportCurrentTable passes the dialog's answer on unchecked; an empty path ends here, before
    // it could be reported as an unwritable extension.
    if (path.isEmpty()) return false;
    const std::optional<TableFileFormat> found = tableFileFormatFor(path);
    if (!found) {
        ws.prompter.show(unwritableTableFileMessage(path), kAppTitle, MsgIcon::Error);
        return false;
    }
    const TableFileFormat format = *found;
    std::optional<SystemParameters> params;
    if (format == TableFileFormat::Json) params = ParameterProfile::read(ws.settings, QTime());
    RowEncoder encoder(format, params);

    // Each row is written as it is read: the file is never held whole.
    const int total = countFileRows(ws.store, name);
    // An empty file gives total 0, and the progress still gets a length of 1.
    TableWork work(ws, TransferStatus::Kind::TableExport, std::max(1, total));
    StepFile out(path);
    bool stopped = false;
    int done = 0;
    out.write(encoder.head());
    const bool read = ws.store.VisitFileRows(name, [&](RelationRow&& r) {
        // The visitor returns nothing and so cannot end the visit; after a stop or a failed write
        // the remaining rows are passed over.
        if (stopped || out.failed()) return;
        out.write(encoder.row(r));
        // A stop before the last row keeps the old file.
        ++done;
        // With 3 rows, a cancel at row 2 stops the export; at row 3 nothing is left to skip, so
        // the file is completed.
        if (!work.step() && done < total) stopped = true;
    });
    if (stopped) {
        out.cancel();
        work.stopped();
        return false;
    }
    // The order matters: commit is reached only when the tail was written and the read succeeded,
    // so a partial read never replaces the old file.
    const bool written = out.write(encoder.tail()) && read && out.commit();
    work.finish();
    // When the output failed as well, the file message below is shown instead of the store's.
    if (!read && !out.failed()) {
        out.cancel();
        ws.reportStoreFailure();
        return false;
    }
    if (!written) {
        ws.prompter.show(QCoreApplication::translate("TableExport", "表格文件写入失败：%1（%2）")
                             .arg(path, out.failureCause()),
                         kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.prompter.show(QCoreApplication::translate("TableExport", "表格已导出到 %1").arg(path),
                     kAppTitle);
    return true;
}

bool ExportCurrentTable(Workspace& ws) {
    if (ws.currentName().isEmpty()) {
        ws.prompter.show(
            QCoreApplication::translate("TableExport", "请先新建或打开一个配置文件再导出表格！"),
            kAppTitle);
        return false;
    }
    // Only the suggestion is CSV; ExportTable goes by the extension of the path that comes back.
    const QString csv = QStringLiteral("csv");
    const QString path =
        AskSavePath(ws, SavedKind::TableFile, kTableFileFilter, csv, CurrentFileNameWith(ws, csv));
    return ExportTable(ws, ws.currentName(), path);
}

}  // namespace zarvo

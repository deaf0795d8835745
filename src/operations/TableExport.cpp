#include "operations/TableExport.h"

#include "model/ParameterProfile.h"
#include "model/TableFile.h"
#include "operations/SaveDialog.h"
#include "operations/TableWork.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

bool ExportTable(Workspace& ws, const QString& name, const QString& path) {
    if (path.isEmpty()) return false;
    const std::optional<TableFileFormat> found = tableFileFormatFor(path);
    if (!found) {
        ws.prompter.show(unwritableTableFileMessage(path), kAppTitle, MsgIcon::Error);
        return false;
    }
    const TableFileFormat format = *found;
    std::vector<RelationRow> rows = ws.store.SelectFileRows(name);
    std::optional<SystemParameters> params;
    if (format == TableFileFormat::Json) params = ParameterProfile::read(ws.settings, QTime());
    const QByteArray bytes = encodeTableFile(format, rows, params);

    if (!writeFileAsWork(ws, TransferStatus::Kind::TableExport, path, bytes,
                         QCoreApplication::translate("TableExport", "表格文件写入失败：%1（%2）")))
        return false;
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
    const QString csv = QStringLiteral("csv");
    const QString path =
        AskSavePath(ws, SavedKind::TableFile, kTableFileFilter, csv, CurrentFileNameWith(ws, csv));
    return ExportTable(ws, ws.currentName(), path);
}

}  // namespace zarvo

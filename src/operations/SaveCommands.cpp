#include "operations/SaveCommands.h"

#include "model/ZvcExport.h"
#include "operations/SaveDialog.h"
#include "operations/Workspace.h"

namespace zarvo {

namespace {

// Writes the export at path and remembers path for the next Save; the configuration file,
// its name, its lock and the grid stay as they are.
bool exportTo(Workspace& ws, const QString& path) {
    if (path.isEmpty()) return false;
    if (!WriteZvcExport(ws, path)) return false;
    ws.exportPath = path;
    return true;
}

QString askExportPath(Workspace& ws) {
    return AskSavePath(ws, SavedKind::Zvc, kZvcFilter, kZvcSuffix,
                       CurrentFileNameWith(ws, kZvcSuffix));
}

}  // namespace

bool WriteZvcExport(Workspace& ws, const QString& path) {
    const ZvcWriteResult written = writeZvc(path, ws.programFolder);
    showNotice(ws.prompter, written.notice);
    return written.ok;
}

bool Save(Workspace& ws) {
    return exportTo(ws, ws.exportPath.isEmpty() ? askExportPath(ws) : ws.exportPath);
}

bool SaveAs(Workspace& ws) {
    return exportTo(ws, askExportPath(ws));
}

}  // namespace zarvo

#include "operations/SaveCommands.h"

#include "model/ZvcExport.h"
#include "operations/Workspace.h"

namespace zarvo {

namespace {

// The chosen path becomes the current name, and the lock follows it so that Open still
// refuses the name that is current here.
bool chooseExportPath(Workspace& ws) {
    const QString path = ws.files.saveFile(kZvcFilter, kZvcSuffix, ws.programFolder);
    if (path.isEmpty()) return false;
    ws.fileLock.acquire(path);
    ws.setCurrentName(path);
    return true;
}

}  // namespace

bool Save(Workspace& ws) {
    const QString name = ws.currentName();
    if (name.isEmpty() || !name.endsWith(QStringLiteral("zvc"), Qt::CaseSensitive)) {
        if (!chooseExportPath(ws)) return false;
    }
    return writeZvc(ws.currentName(), ws.programFolder, ws.prompter);
}

bool SaveAs(Workspace& ws) {
    return chooseExportPath(ws);
}

}  // namespace zarvo

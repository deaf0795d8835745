/*
 * Asks where to save a file and remembers the folder separately for each kind, under the key from
 * folderKey(). The profile is written only after a path was picked, so cancelling leaves the
 * remembered folder as it was.
 */
#include "operations/SaveDialog.h"

#include "common/SettingsKeys.h"
#include "operations/Workspace.h"

#include <QFileInfo>

namespace zarvo {

namespace {

const QString& folderKey(SavedKind kind) {
    switch (kind) {
        case SavedKind::TableFile:
            return keys::kTableFileFolder;
        case SavedKind::SiteSheet:
            return keys::kSiteSheetFolder;
        case SavedKind::Zvc:
            return keys::kZvcFolder;
        case SavedKind::AllTables:
            return keys::kAllTablesFolder;
        case SavedKind::SiteArchive:
            return keys::kSiteArchiveFolder;
        case SavedKind::SupportLog:
            // Leaves the switch for the final return, which also covers a value outside the enum.
            break;
    }
    return keys::kSupportLogFolder;
}

}  // namespace

QString AskSavePath(Workspace& ws, SavedKind kind, const QString& filter, const QString& suffix,
                    const QString& suggestedName) {
    const QString& key = folderKey(kind);
    const QString last = ws.settings.readText(keys::kZarvo, key, QString());
    const QString start = !last.isEmpty() && QFileInfo(last).isDir() ? last : ws.programFolder;
    const QString path = ws.files.saveFile(filter, suffix, start, suggestedName);
    if (path.isEmpty()) return {};
    const QString folder = QFileInfo(path).absolutePath();
    // Saving twice into one folder writes the profile once. A failed write loses only the
    // remembered folder, so the path is still returned.
    if (folder != last && !ws.settings.writeText(keys::kZarvo, key, folder))
        ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
    return path;
}

QString CurrentFileNameWith(const Workspace& ws, const QString& suffix) {
    const QString name = ws.currentName();
    // Without an open file the suggestion is empty rather than a bare ".csv".
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + suffix;
}

}  // namespace zarvo

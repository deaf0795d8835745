#pragma once

#include "operations/TableImport.h"

#include <QString>

#include <optional>

namespace zarvo {

class Workspace;

// 打包配置文件: writes configuration file name as one site archive at path (model/SiteArchive):
// its table with the profile's parameters, the built voice files of its voice folder and every
// voice piece its rows name. A piece that cannot be read refuses the archive, naming each such
// file. The archive is built whole and renamed into place (writeFileAsWork): a failure or the
// user's cancel leaves the old file, or none. Shows "配置包已写入 PATH" or why not.
bool PackSite(Workspace& ws, const QString& name, const QString& path);

// 打开配置包: makes the new configuration file name from the site archive at path, and opens
// it. The archive is read and checked whole first (decodeSiteArchive: a damaged or hostile
// archive is refused with the reason, nothing written); then the import's own checks and
// storing (ImportTableContent: the name's rules, the table's rules, all rows or none). The voice
// pieces go to pieces/<name>/ of the program folder, each under its own file name (another
// content with a name already taken gets "name(2).mp3"), and every voice slot is rewritten to
// its new place; the built voice files go into name's voice folder. Both folders are written
// aside and renamed into place after the rows' commit, under a change journal, so a failure or
// a kill leaves either the whole new file or nothing. options.withParameters replaces the
// profile's parameters with the archive's.
bool UnpackSite(Workspace& ws, const QString& path, const QString& name,
                const ImportOptions& options = {}, ImportOutcome* outcome = nullptr);

// 文件 → 打包配置文件… of the window: the current file's site archive, at a path asked with the
// save dialog (it opens where the last archive was written). Says so when no file is open.
bool PackCurrentSite(Workspace& ws);

// The window's open dialog for a site archive; empty when cancelled.
QString AskSiteArchivePath(Workspace& ws);

// Asks whether the archive's system parameters replace the profile's (Yes/No/Cancel); nullopt
// when the user cancelled. The built voice files come with the archive, so nothing is rebuilt.
std::optional<ImportOptions> AskUnpackOptions(Workspace& ws);

}  // namespace zarvo

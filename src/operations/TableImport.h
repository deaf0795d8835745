#pragma once

#include <QString>
#include "common/TrText.h"
#include "model/TableFile.h"

#include <optional>

namespace zarvo {

class Workspace;

struct ImportOptions {
    bool buildVoices = false;     // build each call row's voice file from its voice paths
    bool withParameters = false;  // a JSON file's system parameters replace the profile's
    // The new file's rows are read into the grid, as Open reads them. The command line, which
    // shows nothing of them after, leaves them in the store.
    bool loadAfter = true;
};

// 导入表格: makes configuration file name from the table file at path (CSV or JSON by its
// extension) and opens it.
//  - name is refused with the name dialog's own messages (empty, unsafe, already there).
//  - Every row is checked with the grid's rules first; a file with faults stores nothing and
//    shows all of them at once, one line each ("第N行：..."), titled kImportFailedTitle.
//  - The unstored grid edits are settled first (a cancel stops here), then name becomes the
//    current file and every row is stored in one transaction: all of them or none. The rows
//    stored show progress (TableWork); the user's cancel rolls them all back.
//  - The texts are stored as the file holds them. Voice files are built only with
//    options.buildVoices; then a voice path whose file holds no MPEG audio frame refuses the
//    import before anything is stored, naming its line, slot and file (kImportFailedTitle).
//    The profile's parameters are changed only with options.withParameters (and a file that
//    carries them).
//  - The grid is loaded as Open does (unless options.loadAfter is false), so voice paths that
//    do not exist are listed like any missing voice file.
// How far an import got.
enum class ImportOutcome {
    Refused,     // nothing stored: the name, the file, the store or the user's cancel
    Imported,    // every row stored and every requested write done
    Incomplete,  // every row stored, but a voice file or the parameters could not be written
};

// True when the rows were stored and every requested write succeeded. *outcome, when given,
// tells a refusal from an import that stored its rows but not every voice file or the
// parameters; the latter says so (kImportIncompleteMessage) after the causes.
bool ImportTable(Workspace& ws, const QString& path, const QString& name,
                 const ImportOptions& options = {}, ImportOutcome* outcome = nullptr);

// Files that come with an import's rows (a site archive's voice pieces and voice files). They
// are written aside before the rows are stored, under a change journal whose marker goes into
// the rows' transaction, and put into place after the commit; a kill in between is settled by
// the next start (FinishInterruptedChanges).
class ImportedFiles {
public:
    virtual ~ImportedFiles() = default;
    // Starts the journal and writes the files aside. False, with the reason shown, leaves
    // nothing behind.
    virtual bool stage(Workspace& ws) = 0;
    // Stores the journal's marker; inside the rows' transaction.
    virtual bool markCommit(Workspace& ws) = 0;
    // After the commit: the files into place and the journal finished. False, with the reason
    // shown, when they could not be; what was placed is gone again.
    virtual bool place(Workspace& ws) = 0;
    // The rows were not stored, or were taken back: whatever was staged goes with the journal.
    virtual void discard(Workspace& ws) = 0;
    // After discard of committed rows: the marker goes in the transaction that deletes them.
    virtual bool unmark(Workspace& ws) = 0;
};

// ImportTable over content already read (its problems shown as a refusal, as ImportTable shows
// a file's), with files staged, stored and placed with the rows when given: the rows and the
// files are kept whole or not at all.
bool ImportTableContent(Workspace& ws, TableFileContent content, const QString& name,
                        const ImportOptions& options, ImportOutcome* outcome, ImportedFiles* files);

// 导入表格… of the window, before the name dialog: the file to import, from the open dialog
// (kTableFileFilter); empty when cancelled.
QString AskTableImportPath(Workspace& ws);

// 导入表格… of the window, after the name dialog: asks whether to build the voice files and,
// for a JSON file, whether its parameters replace the profile's. Nothing when the user cancels.
std::optional<ImportOptions> AskImportOptions(Workspace& ws, const QString& path);

inline constexpr TrText kBuildVoicesQuestion{
    "TableImport", QT_TRANSLATE_NOOP("TableImport", "是否按表格中的语音路径生成语音文件？")};
inline constexpr TrText kParametersQuestion{
    "TableImport", QT_TRANSLATE_NOOP("TableImport", "是否用文件中的系统参数替换当前的系统参数？")};

inline constexpr TrText kImportIncompleteMessage{
    "TableImport",
    QT_TRANSLATE_NOOP("TableImport", "表格已导入，但有些语音文件或系统参数没有写入，原因见上。")};

inline constexpr TrText kImportFailedTitle{"TableImport",
                                           QT_TRANSLATE_NOOP("TableImport", "导入失败")};

}  // namespace zarvo

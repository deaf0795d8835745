#include "operations/TableImport.h"

#include "common/KeyTypes.h"
#include "model/ParameterProfile.h"
#include "model/TableFile.h"
#include "model/VoiceFileBuilder.h"
#include "operations/ChangeJournal.h"
#include "operations/ConfigFiles.h"
#include "operations/CreateDialogLogic.h"
#include "operations/TableLoader.h"
#include "operations/TableWork.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

// The voice file of one call row, from its voice paths. False when it could not be written;
// the reason is shown.
// The voice paths of a row in write order: the notice voice, then voices 1..8.
QStringList voicePathsOf(const RelationRow& r) {
    QStringList paths{r.noticeVoice};
    for (const QString& v : r.voices) paths << v;
    return paths;
}

bool buildRowVoice(Workspace& ws, const RelationRow& r) {
    const QStringList paths = voicePathsOf(r);
    bool any = false;
    for (const QString& s : paths) any = any || !s.isEmpty();
    if (r.type != kTypeCall || !any) return true;
    const QString badFileName = voiceFileNameError(r.mp3Name);
    if (!badFileName.isEmpty()) {
        ws.prompter.show(badFileName, kAppTitle, MsgIcon::Error);
        return false;
    }
    const VoiceFolderResult folder =
        MakeVoiceFolder(ws.programFolder + r.fileName + QLatin1Char('/'), r.folder);
    if (!folder.ok) {
        ws.prompter.show(folder.error, kAppTitle, MsgIcon::Error);
        return false;
    }
    const VoiceBuildResult built = BuildVoiceFile(folder.folder + r.mp3Name, paths);
    showNotices(ws.prompter, built.notices);
    return !built.writeFailed;
}

}  // namespace

namespace {

// The rows of an import, read as often as they are needed: each call hands every row, with its
// line, to the sink in order and returns what the read found (the count, the problems and the
// parameters). A file's rows are read from its bytes each time anew, never all held at once.
using ImportRows = std::function<TableFileReading(const TableRowSink&)>;

bool importRows(Workspace& ws, const ImportRows& readRows, const QString& name,
                const ImportOptions& options, ImportOutcome* outcome, ImportedFiles* files) {
    ImportOutcome ignored;
    if (outcome == nullptr) outcome = &ignored;
    *outcome = ImportOutcome::Refused;
    CreateDialogLogic names(CreateDialogLogic::Mode::New, ws.programFolder, ws.prompter, &ws.store);
    names.start();
    if (!names.databaseOpen()) return false;
    names.setNameBox(name);
    if (!names.confirm()) return false;

    // The voice files to build are checked before anything is stored.
    QSet<QString> mp3Files;
    std::optional<TableFileProblem> notMp3;
    const TableFileReading reading = readRows([&](RelationRow&& r, int line) {
        if (!options.buildVoices || notMp3 || r.type != kTypeCall) return;
        const QString text = notMp3SlotMessage(voicePathsOf(r), &mp3Files);
        if (!text.isEmpty()) notMp3 = TableFileProblem{line, text};
    });
    if (!reading.ok()) {
        QStringList lines;
        for (const TableFileProblem& p : reading.problems) lines << p.message();
        ws.prompter.show(lines.join(QLatin1Char('\n')), kImportFailedTitle, MsgIcon::Error);
        return false;
    }
    if (notMp3) {
        ws.prompter.show(notMp3->message(), kImportFailedTitle, MsgIcon::Error);
        return false;
    }

    if (!SettleUnstoredEdits(ws)) return false;
    // Two copies that both import under one name would write their rows into one file.
    if (!ws.file.open(name)) {
        ShowLockRefusal(ws.prompter, ws.file.lock());
        return false;
    }
    ws.table.clearRows();
    ws.clearVoiceSlots();
    ws.preview.ClosePreview();

    if (files != nullptr && !files->stage(ws)) return false;
    const int total = reading.rows;
    TableWork work(ws, TransferStatus::Kind::TableImport, total);
    bool stored = ws.store.beginTransaction();
    bool stopped = false;
    int done = 0;
    const TableFileReading again = readRows([&](RelationRow&& r, int) {
        if (!stored || stopped) return;
        r.fileName = name;
        stored = ws.store.InsertRow(r);
        // A stop before the commit keeps none of the rows.
        ++done;
        if (stored && !work.step() && done < total) stopped = true;
    });
    if (stopped) {
        ws.store.rollback();
        if (files != nullptr) files->discard(ws);
        work.stopped();
        return false;
    }
    // A file is read again to be stored: one that could not be read to its end, or changed
    // since it was checked, stores nothing.
    if (stored && (!again.ok() || again.rows != total)) {
        ws.store.rollback();
        if (files != nullptr) files->discard(ws);
        work.finish();
        QStringList lines;
        for (const TableFileProblem& p : again.problems) lines << p.message();
        if (lines.isEmpty())
            lines << QCoreApplication::translate("TableImport",
                                                 "文件在导入时被改动，没有导入任何行。");
        ws.prompter.show(lines.join(QLatin1Char('\n')), kImportFailedTitle, MsgIcon::Error);
        return false;
    }
    if (files != nullptr) {
        stored = stored && files->markCommit(ws);
        ChangeJournal::step("stored");
    }
    stored = stored && ws.store.commit();
    work.finish();
    if (!stored) {
        ws.store.rollback();
        if (files != nullptr) files->discard(ws);
        ws.reportStoreFailure();
        return false;
    }
    if (files != nullptr) {
        ChangeJournal::step("committed");
        if (!files->place(ws)) {
            // The rows go again with the marker; when that fails too, the journal stays and the
            // next start puts the files in place after the committed rows.
            if (ws.store.beginTransaction() && ws.store.DeleteFileRows(name) && files->unmark(ws) &&
                ws.store.commit())
                files->discard(ws);
            else
                ws.store.rollback();
            ws.missing.startOpen();
            LoadTable(ws);
            return false;
        }
    }

    bool allWritten = true;
    if (options.withParameters && reading.parameters) {
        // SOUND, TIME, NUM, PAUSE and VOICE: the five the file carries.
        if (!ParameterProfile::writeHostValues(ws.settings, *reading.parameters)) {
            ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
            allWritten = false;
        }
    }
    if (options.buildVoices) {
        readRows([&](RelationRow&& r, int) {
            r.fileName = name;
            allWritten = buildRowVoice(ws, r) && allWritten;
        });
    }

    if (options.loadAfter) {
        ws.missing.startOpen();
        LoadTable(ws);
    }
    *outcome = allWritten ? ImportOutcome::Imported : ImportOutcome::Incomplete;
    if (allWritten)
        ws.prompter.show(QCoreApplication::translate("TableImport", "表格导入成功！"), kAppTitle);
    else
        ws.prompter.show(kImportIncompleteMessage, kAppTitle, MsgIcon::Exclamation);
    return allWritten;
}

}  // namespace

bool ImportTable(Workspace& ws, const QString& path, const QString& name,
                 const ImportOptions& options, ImportOutcome* outcome) {
    std::vector<TableFileProblem> unread;
    // A CSV file is read a piece at a time on each pass; a JSON document is held whole.
    const bool csv = tableFileFormatFor(path) == TableFileFormat::Csv;
    const std::optional<TableFilePieces> pieces =
        csv ? openTableCsvFile(path, unread) : std::nullopt;
    const std::optional<QByteArray> bytes = csv ? std::nullopt : readTableFileBytes(path, unread);
    const ImportRows rows = [&](const TableRowSink& sink) {
        if (pieces) return readTableRows(*pieces, sink);
        if (bytes) return readTableRows(TableFileFormat::Json, *bytes, sink);
        TableFileReading failed;
        failed.problems = unread;
        return failed;
    };
    return importRows(ws, rows, name, options, outcome, nullptr);
}

bool ImportTableContent(Workspace& ws, TableFileContent content, const QString& name,
                        const ImportOptions& options, ImportOutcome* outcome,
                        ImportedFiles* files) {
    const ImportRows rows = [&](const TableRowSink& sink) {
        TableFileReading reading;
        reading.rows = int(content.rows.size());
        reading.parameters = content.parameters;
        reading.problems = content.problems;
        if (!reading.ok()) return reading;
        for (size_t i = 0; i < content.rows.size(); ++i) {
            RelationRow copy = content.rows[i];
            sink(std::move(copy), i < content.rowLines.size() ? content.rowLines[i] : 0);
        }
        return reading;
    };
    return importRows(ws, rows, name, options, outcome, files);
}

QString AskTableImportPath(Workspace& ws) {
    return ws.files.openFile(kTableFileFilter, QStringLiteral("csv"));
}

std::optional<ImportOptions> AskImportOptions(Workspace& ws, const QString& path) {
    ImportOptions options;
    auto ask = [&](const QString& question, bool* answer) {
        const MsgResult r =
            ws.prompter.show(question, kAppTitle, MsgIcon::Information, MsgButtons::YesNoCancel);
        *answer = r == MsgResult::Yes;
        return r != MsgResult::Cancel;
    };
    if (!ask(kBuildVoicesQuestion, &options.buildVoices)) return std::nullopt;
    if (tableFileFormatFor(path) == TableFileFormat::Json &&
        !ask(kParametersQuestion, &options.withParameters))
        return std::nullopt;
    return options;
}

}  // namespace zarvo

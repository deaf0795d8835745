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

template <typename Read>
bool importRows(Workspace& ws, Read read, const QString& name, const ImportOptions& options,
                ImportOutcome* outcome, ImportedFiles* files) {
    ImportOutcome ignored;
    if (outcome == nullptr) outcome = &ignored;
    *outcome = ImportOutcome::Refused;
    CreateDialogLogic names(CreateDialogLogic::Mode::New, ws.programFolder, ws.prompter, &ws.store);
    names.start();
    if (!names.databaseOpen()) return false;
    names.setNameBox(name);
    if (!names.confirm()) return false;

    TableFileContent content = read();
    if (!content.ok()) {
        QStringList lines;
        for (const TableFileProblem& p : content.problems) lines << p.message();
        ws.prompter.show(lines.join(QLatin1Char('\n')), kImportFailedTitle, MsgIcon::Error);
        return false;
    }

    // The voice files to build are checked before anything is stored.
    if (options.buildVoices) {
        QSet<QString> mp3Files;
        for (size_t i = 0; i < content.rows.size(); ++i) {
            const RelationRow& r = content.rows[i];
            if (r.type != kTypeCall) continue;
            const QString notMp3 = notMp3SlotMessage(voicePathsOf(r), &mp3Files);
            if (notMp3.isEmpty()) continue;
            const int line = i < content.rowLines.size() ? content.rowLines[i] : 0;
            ws.prompter.show(TableFileProblem{line, notMp3}.message(), kImportFailedTitle,
                             MsgIcon::Error);
            return false;
        }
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

    for (RelationRow& r : content.rows) r.fileName = name;
    if (files != nullptr && !files->stage(ws)) return false;
    TableWork work(ws, TransferStatus::Kind::TableImport, int(content.rows.size()));
    bool stored = ws.store.beginTransaction();
    for (size_t i = 0; stored && i < content.rows.size(); ++i) {
        stored = ws.store.InsertRow(content.rows[i]);
        // A stop before the commit keeps none of the rows.
        if (stored && !work.step() && i + 1 < content.rows.size()) {
            ws.store.rollback();
            if (files != nullptr) files->discard(ws);
            work.stopped();
            return false;
        }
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
    if (options.withParameters && content.parameters) {
        // SOUND, TIME, NUM, PAUSE and VOICE: the five the file carries.
        if (!ParameterProfile::writeHostValues(ws.settings, *content.parameters)) {
            ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
            allWritten = false;
        }
    }
    if (options.buildVoices) {
        for (const RelationRow& r : content.rows) allWritten = buildRowVoice(ws, r) && allWritten;
    }

    ws.missing.startOpen();
    LoadTable(ws);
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
    return importRows(
        ws, [&] { return readTableFile(path); }, name, options, outcome, nullptr);
}

bool ImportTableContent(Workspace& ws, TableFileContent content, const QString& name,
                        const ImportOptions& options, ImportOutcome* outcome,
                        ImportedFiles* files) {
    return importRows(
        ws, [&] { return std::move(content); }, name, options, outcome, files);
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

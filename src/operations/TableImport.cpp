#include "operations/TableImport.h"

#include "common/KeyTypes.h"
#include "model/ParameterProfile.h"
#include "model/TableFile.h"
#include "model/VoiceFileBuilder.h"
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

bool ImportTable(Workspace& ws, const QString& path, const QString& name,
                 const ImportOptions& options, ImportOutcome* outcome) {
    ImportOutcome ignored;
    if (outcome == nullptr) outcome = &ignored;
    *outcome = ImportOutcome::Refused;
    CreateDialogLogic names(CreateDialogLogic::Mode::New, ws.programFolder, ws.prompter, &ws.store);
    names.start();
    if (!names.databaseOpen()) return false;
    names.setNameBox(name);
    if (!names.confirm()) return false;

    // The file is held once, as bytes; its rows are read from them as they are needed, each
    // time anew, and never held all at once.
    std::vector<TableFileProblem> problems;
    const std::optional<QByteArray> bytes = readTableFileBytes(path, problems);
    const TableFileFormat format = tableFileFormatFor(path).value_or(TableFileFormat::Csv);
    // The voice files to build are checked before anything is stored.
    QSet<QString> mp3Files;
    std::optional<TableFileProblem> notMp3;
    TableFileReading reading;
    if (bytes) {
        reading = readTableRows(format, *bytes, [&](RelationRow&& r, int line) {
            if (!options.buildVoices || notMp3 || r.type != kTypeCall) return;
            const QString text = notMp3SlotMessage(voicePathsOf(r), &mp3Files);
            if (!text.isEmpty()) notMp3 = TableFileProblem{line, text};
        });
        problems = std::move(reading.problems);
    }
    if (!problems.empty()) {
        QStringList lines;
        for (const TableFileProblem& p : problems) lines << p.message();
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

    const int total = reading.rows;
    TableWork work(ws, TransferStatus::Kind::TableImport, total);
    bool stored = ws.store.beginTransaction();
    bool stopped = false;
    int done = 0;
    readTableRows(format, *bytes, [&](RelationRow&& r, int) {
        if (!stored || stopped) return;
        r.fileName = name;
        stored = ws.store.InsertRow(r);
        // A stop before the commit keeps none of the rows.
        ++done;
        if (stored && !work.step() && done < total) stopped = true;
    });
    if (stopped) {
        ws.store.rollback();
        work.stopped();
        return false;
    }
    stored = stored && ws.store.commit();
    work.finish();
    if (!stored) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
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
        readTableRows(format, *bytes, [&](RelationRow&& r, int) {
            r.fileName = name;
            allWritten = buildRowVoice(ws, r) && allWritten;
        });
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

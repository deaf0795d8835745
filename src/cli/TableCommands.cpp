/*
 * Carries out the command-line commands that work on configuration files, from listing and editing
 * rows to moving whole tables in and out. tableCommands ties each command word to its function and
 * flags. Such a function takes its arguments out of its own copy of args, with UsageError for
 * input it cannot use, then runs an operation on the shared Workspace and turns the result into an
 * exit status. learn, set and delete lock the file and then load it, since their operations work
 * on the table held in the workspace. files, show and check fill the data of app.json() instead of
 * printing when it is set.
 */
#include "cli/CliApp.h"
#include "cli/InterruptStop.h"
#include "common/KeyTypes.h"
#include "common/SettingsKeys.h"
#include "model/ConfigNames.h"
#include "model/GridRules.h"
#include "operations/AllTablesBackup.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ConfigFileManagement.h"
#include "operations/ContinuousLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/RowClick.h"
#include "operations/SaveCommands.h"
#include "operations/SelectedRowsSetter.h"
#include "operations/SitePacking.h"
#include "operations/SiteSheetExport.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableVerification.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace zarvo::cli {

namespace {

// Loads name into the workspace first, because the text output reads ws.table and both outputs
// read ws.missing. The caller has to make sure that the file exists; show does so with
// requireFile.
int showFile(CliApp& app, const QString& name) {
    app.loadFile(name);
    Workspace& ws = app.ws();
    if (JsonOutput* json = app.json()) {
        QJsonArray missing;
        for (int r = 0; r < ws.missing.rowCount(); ++r) {
            missing.append(QJsonObject{
                {QStringLiteral("where"),
                 ws.missing.index(r, MissingVoiceList::kColumnWhere).data().toString()},
                {QStringLiteral("path"),
                 ws.missing.index(r, MissingVoiceList::kColumnPath).data().toString()}});
        }
        json->data.insert(QStringLiteral("name"), name);
        // The JSON rows are selected from the store by name, whereas the text output below takes
        // them from the cells of the loaded table. A change to one form does not reach the other.
        json->data.insert(QStringLiteral("rows"), rowsJson(ws.store.SelectFileRows(name)));
        json->data.insert(QStringLiteral("missingVoices"), missing);
        return kExitOk;
    }
    for (int r = 0; r < ws.table.rows(); ++r) {
        QStringList cells;
        // The columns are walked by enum value, so ColNumber to ColCancel5 must stay contiguous
        // and in the order in which they are to be printed.
        for (int c = ColNumber; c <= ColCancel5; ++c) cells << ws.table.cell(r, c);
        app.out << cells.join(QLatin1Char('\t')) << '\n';
    }
    // The missing voices follow the rows without a heading: two fields to a line, where a row has
    // one field for each column of the loop above.
    for (int r = 0; r < ws.missing.rowCount(); ++r) {
        app.out << ws.missing.index(r, 0).data().toString() << '\t'
                << ws.missing.index(r, 1).data().toString() << '\n';
    }
    app.out.flush();
    return kExitOk;
}

// A drop-down cell takes only one of its items.
void checkItem(const QString& option, const QString& value, const QStringList& items) {
    // The match is exact, case included. When the joined list comes out empty, because there are
    // no items or just one empty one, the message says "(empty)" rather than ending after the
    // colon.
    if (!items.contains(value)) {
        throw UsageError{QStringLiteral("%1 must be one of: %2")
                             .arg(option, items.join(QStringLiteral(", ")).isEmpty()
                                              ? QStringLiteral("(empty)")
                                              : items.join(QStringLiteral(", ")))};
    }
}

// ROWS as "1-20,25": row numbers from 1, in order, each once.
std::vector<int> parseRows(const QString& text) {
    // Built once up front because two different tests throw it. It quotes the whole text, not just
    // the part that failed.
    const UsageError bad{QStringLiteral("ROWS are row numbers from 1, as 1-20,25, not ") + text};
    std::vector<int> rows;
    for (const QString& part : text.split(QLatin1Char(','))) {
        // A single number is a range of one: "25" splits into one piece, so first and last both
        // read it. "1-2-3" gives three pieces and is refused, and "-3" gives an empty first piece
        // that toInt rejects.
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2) throw bad;
        bool okFirst = false, okLast = false;
        const int first = ends.first().toInt(&okFirst);
        const int last = ends.last().toInt(&okLast);
        // No file has that many rows; the bound keeps a typing slip from filling the memory.
        if (!okFirst || !okLast || first < 1 || last < first || last > 999999) throw bad;
        for (int r = first; r <= last; ++r) rows.push_back(r);
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first: "3-5,4,1"
    // collects 3,4,5,4,1 and ends as 1,3,4,5. setRow relies on this order, taking front() as the
    // smallest row and back() as the largest. The result is never empty, since the split yields at
    // least one part and each accepted part adds at least one row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Looks at the fields that hold a value and skips the others, so an option that was not given
// cannot fail. The cancel choices come from the table itself, which is why the file must be loaded
// before this runs.
void checkRowsEdit(const RowsEdit& edit, const CorrespondenceTable& table) {
    if (edit.type) checkItem(QStringLiteral("--type"), *edit.type, keyTypeItems());
    if (edit.displayMode)
        checkItem(QStringLiteral("--display"), *edit.displayMode, displayModeItems());
    for (int i = 0; i < 5; ++i) {
        if (const auto& c = edit.cancels[static_cast<size_t>(i)])
            checkItem(QStringLiteral("--cancel%1").arg(i + 1), *c, table.cancelItems());
    }
}

// Works in two stages: the arguments are taken apart completely, then the file is locked, loaded
// and changed. Several rows, or --names, go through one RowsEdit and SetSelectedRows; a single row
// is edited in ws.table and the voice slots and then handed to SetCorrespondence. Both ways must
// accept the same values, so a new option needs its check in both.
int setRow(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("set"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("set needs row numbers")};
    const std::vector<int> rows = parseRows(args.takeFirst());
    const int row = rows.front();

    // The flags tell an option that was not given from one given with an empty value. Testing the
    // text alone would make it impossible to set a field to empty.
    bool hasKey = false, hasType = false, hasName = false, hasDisplay = false;
    const QString key = takeOption(args, QStringLiteral("--key"), &hasKey);
    const QString type = takeOption(args, QStringLiteral("--type"), &hasType);
    const QString text = takeOption(args, QStringLiteral("--name"), &hasName);
    const QString display = takeOption(args, QStringLiteral("--display"), &hasDisplay);
    bool hasNames = false;
    const QString firstName = takeOption(args, QStringLiteral("--names"), &hasNames);
    // The rows are already free of duplicates here, so "5,5 --key A" counts as one row and passes,
    // while "5-6 --key A" is refused.
    if (rows.size() > 1 && (hasKey || hasName)) {
        throw UsageError{
            QStringLiteral("--key and --name set one row; --names A01 numbers "
                           "the display texts of many")};
    }
    if (hasName && hasNames) throw UsageError{QStringLiteral("--name or --names, not both")};
    std::array<std::pair<bool, QString>, 5> cancels;
    for (int i = 0; i < 5; ++i) {
        bool present = false;
        const QString v = takeOption(args, QStringLiteral("--cancel%1").arg(i + 1), &present);
        cancels[static_cast<size_t>(i)] = {present, v};
    }
    // --voice may be repeated, so the loop takes one at a time until none is left. The pairs keep
    // the order in which they were taken and are applied in that order further down, so for a slot
    // named twice the later pair counts.
    QList<QPair<int, QString>> voices;
    for (;;) {
        bool present = false;
        const QString v = takeOption(args, QStringLiteral("--voice"), &present);
        if (!present) break;
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        // This catches both a missing "=" (-1) and an empty slot name (0). Only the first "="
        // separates, so 语音1=a=b.wav means slot 语音1 and path a=b.wav.
        if (eq <= 0) throw UsageError{QStringLiteral("--voice takes SLOT=PATH")};
        const QString label = v.left(eq);
        // Turns the label into the slot number used from here on. It must match VoiceSlots::label
        // exactly, and -1 remains when no slot has that label.
        int index = -1;
        for (int i = 0; i < VoiceSlots::kCount; ++i) {
            if (VoiceSlots::label(i) == label) index = i;
        }
        if (index < 0) {
            throw UsageError{QStringLiteral("SLOT is one of 提示音, 语音1 ... 语音8, not ") +
                             label};
        }
        // A relative path names a file of the current folder, which the stored row must still
        // find when run from elsewhere.
        const QString path = v.mid(eq + 1);
        // An empty path is passed on as it is and not made absolute, so "语音1=" reaches the slot as
        // an empty text.
        voices.append({index, path.isEmpty() ? path : QFileInfo(path).absoluteFilePath()});
    }
    noMore(args);

    // The lock comes before the load, so that the rows edited below are the ones read while the
    // file is held. If the lock is not obtained, nothing has been loaded or changed yet.
    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    // back() is the largest row, so this one test covers them all, and nothing is edited when any
    // row is missing.
    if (rows.back() > ws.table.rows()) {
        // As the rows are in ascending order, this finds the lowest missing one: with 22 rows in
        // the table, "20-25" reports row 23. The search cannot run off the end, because back() is
        // known to satisfy it.
        const int missing =
            *std::find_if(rows.begin(), rows.end(), [&](int r) { return r > ws.table.rows(); });
        ws.prompter.show(
            QCoreApplication::translate("TableCommands", "第 %1 行不存在。").arg(missing),
            kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    // One row with --names also goes this way, because the first name of a numbered series is
    // carried by RowsEdit; the single-row code below has no place for it.
    if (rows.size() > 1 || hasNames) {
        RowsEdit edit;
        // Only options that were given get a value in edit. An empty text assigned without this
        // test would count as a value and be checked against the items.
        if (hasType) edit.type = type;
        if (hasDisplay) edit.displayMode = display;
        for (int i = 0; i < 5; ++i) {
            const auto& [present, value] = cancels[static_cast<size_t>(i)];
            if (present) edit.cancels[static_cast<size_t>(i)] = value;
        }
        for (const auto& [index, path] : voices) edit.voices[static_cast<size_t>(index)] = path;
        edit.firstName = firstName;
        // The values are checked before SetSelectedRows is called, so a wrong item in one option
        // stops the edit for all the rows.
        checkRowsEdit(edit, ws.table);
        // The command line counts rows from 1 and the operations from 0, so "1-3" becomes 0, 1, 2.
        std::vector<int> indexes;
        for (int r : rows) indexes.push_back(r - 1);
        return SetSelectedRows(ws, indexes, edit) ? kExitOk : kExitFailed;
    }
    const int r = row - 1;
    CorrespondenceTable& table = ws.table;
    // The slots as a click on the row fills them (its stored voices), so that a voice not given
    // stays as it is, as it does over many rows.
    ShowRowVoices(ws, r);

    // From here on the setters change the loaded table, and SetCorrespondence at the end takes up
    // row r. Each value is checked just before it is set, because the items are what a drop-down
    // cell would have offered.
    if (hasType) {
        checkItem(QStringLiteral("--type"), type, keyTypeItems());
        table.setType(r, type);
    }
    // storedKey returns an empty text for a key it does not accept, which is the sign used here to
    // refuse it before setKey sees it.
    if (hasKey) {
        if (storedKey(key).isEmpty()) {
            throw UsageError{
                QStringLiteral("--key must be one hexadecimal digit, 0 to 9 or A to F, not ") +
                key};
        }
        table.setKey(r, key);
    }
    if (hasName) {
        // setName can refuse a text and then gives the reason in message. That is shown to the
        // user, and the return keeps SetCorrespondence from running on the row.
        QString message;
        if (!table.setName(r, text, &message)) {
            ws.prompter.show(message, kDisplayTextTitle, MsgIcon::Error);
            return kExitFailed;
        }
    }
    if (hasDisplay) {
        checkItem(QStringLiteral("--display"), display, displayModeItems());
        table.setDisplayMode(r, display);
    }
    // The options count from 1 and the table from 0: --cancel1 is index 0. Columns without an
    // option are passed over and keep their present value.
    for (int i = 0; i < 5; ++i) {
        const auto& [present, value] = cancels[static_cast<size_t>(i)];
        if (!present) continue;
        checkItem(QStringLiteral("--cancel%1").arg(i + 1), value, table.cancelItems());
        table.setCancel(r, i, value);
    }
    // This must follow ShowRowVoices, which fills all the slots from the row and would overwrite
    // the captions given on the command line.
    for (const auto& [index, path] : voices) ws.voiceSlots.setCaption(index, path);

    return SetCorrespondence(ws, r) ? kExitOk : kExitFailed;
}

// Deletes one caller by its code or, with --all, every caller of the file. Both need the lock and
// the load first, because the operations get only the workspace and, for one caller, a row index
// into its table.
int deleteCallers(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("delete"));
    // The flag is taken out before the code is looked for, so that --all cannot be mistaken for a
    // caller code. A code given along with --all is left in args for noMore.
    const bool all = takeFlag(args, QStringLiteral("--all"));
    QString code;
    if (!all) {
        if (args.isEmpty()) throw UsageError{QStringLiteral("delete needs a caller code or --all")};
        // Upper case lets a code typed as 1a2b find the caller listed as 1A2B.
        code = args.takeFirst().toUpper();
    }
    noMore(args);
    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    if (all) return DeleteAllCallers(ws) ? kExitOk : kExitFailed;
    // findCaller gives the row index that DeleteCaller needs, or a negative number when the code
    // is not in the table. That case has to end here, before the number is used as an index.
    const int found = ws.table.findCaller(code);
    if (found < 0) {
        ws.prompter.show(
            QCoreApplication::translate("TableCommands", "特征码 %1 不在此文件中。").arg(code),
            kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    return DeleteCaller(ws, found) ? kExitOk : kExitFailed;
}

}  // namespace

namespace {

int files(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    noMore(args);
    const QStringList names = ws.store.ListFileNames();
    if (JsonOutput* json = app.json()) {
        json->data.insert(QStringLiteral("files"), QJsonArray::fromStringList(names));
        return kExitOk;
    }
    for (const QString& name : names) app.out << name << '\n';
    return kExitOk;
}

int show(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("show"));
    noMore(args);
    // Asked before showFile loads anything, so a name that requireFile turns down ends with the
    // failure status and no rows.
    if (!app.requireFile(name)) return kExitFailed;
    return showFile(app, name);
}

// learn NAME --continuous: one line per caller until Ctrl+C or --count new callers.
int learnContinuously(CliApp& app, const QString& keys, const QString& firstName, int count) {
    Workspace& ws = app.ws();
    // keys and firstName are passed on as typed. A count of 0 means that --count was not given,
    // since learn accepts no number below 1.
    ContinuousLearnOptions options;
    options.keyCountText = keys;
    options.firstName = firstName;
    options.maxCallers = count;
    // The operation asks this for a stop request. It captures ws by reference, which is sound
    // because options lives no longer than this call.
    options.stopRequested = [&ws] { return ws.cancelRequested(); };
    options.onCaller = [&app](const LearnedCaller& caller) {
        // Qt::endl flushes, so each caller appears as soon as it is learned, also when the output
        // goes into a pipe.
        app.out << describeLearnedCaller(caller) << Qt::endl;
    };
    // A cancel left over from earlier would end the run at once, so it is cleared first. Clearing
    // before arm() rather than after it keeps a stop that comes in just after arming from being
    // wiped out.
    ws.clearCancel();
    app.interruptStop().arm();
    const ContinuousLearnResult result = LearnCallersContinuously(ws, options);
    app.interruptStop().disarm();
    // The request that ended this run is used up here; left standing, it would still read as a
    // cancel to whatever uses the workspace next.
    ws.clearCancel();
    app.out
        << QCoreApplication::translate("TableCommands", "共登记 %1 个呼叫器").arg(result.callers)
        << Qt::endl;
    // Being stopped and reaching the count are the two normal ends. Any other end prints its
    // message on the error stream and fails, although the callers learned until then have been
    // listed and counted above.
    if (result.end == ContinuousLearnEnd::Stopped || result.end == ContinuousLearnEnd::CountReached)
        return kExitOk;
    app.err << result.message << Qt::endl;
    return kExitFailed;
}

// Learns one caller, or hands over to learnContinuously. Unlike show or export it does not call
// requireFile, so the name itself is checked before it is used to lock and load.
int learn(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("learn"));
    bool hasKeys = false, hasNames = false, hasCount = false;
    const QString keys = takeOption(args, QStringLiteral("--keys"), &hasKeys);
    const bool continuous = takeFlag(args, QStringLiteral("--continuous"));
    const QString firstName = takeOption(args, QStringLiteral("--names"), &hasNames);
    const QString countText = takeOption(args, QStringLiteral("--count"), &hasCount);
    noMore(args);
    if ((hasNames || hasCount) && !continuous)
        throw UsageError{QStringLiteral("--names and --count need --continuous")};
    int count = 0;
    if (hasCount) {
        bool ok = false;
        count = countText.toInt(&ok);
        // The lower bound keeps 0 free to stand for "no --count" in learnContinuously.
        if (!ok || count < 1) throw UsageError{QStringLiteral("--count takes a number from 1")};
    }
    const QString unsafe = unsafeConfigNameMessage(name);
    if (!unsafe.isEmpty()) {
        ws.prompter.show(unsafe, kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    // Without --keys the number of keys comes from the settings. It is put into the workspace
    // because LearnCaller gets no other argument.
    ws.keyCountText = hasKeys ? keys : profile::keyNum(ws.settings);
    if (continuous) return learnContinuously(app, ws.keyCountText, firstName, count);
    // Only a result of exactly 1 is success; any other number gives the failure status.
    return LearnCaller(ws) == 1 ? kExitOk : kExitFailed;
}

// save NAME PATH: the export holds the program folder's settings, whatever NAME is.
int save(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    // The returned name is dropped on purpose, but the call must stay: it takes NAME out of args,
    // so that the next argument is the path.
    needName(args, QStringLiteral("save"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("save needs the path of the .zvc file")};
    const QString path = args.takeFirst();
    noMore(args);
    return WriteZvcExport(ws, path) ? kExitOk : kExitFailed;
}

// export NAME FILE: CSV or JSON by the extension of FILE.
int exportTable(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("export"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("export needs the path of the file")};
    const QString path = args.takeFirst();
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    return ExportTable(app.ws(), name, path) ? kExitOk : kExitFailed;
}

// import FILE NAME [--build-voices] [--with-parameters]
int importTable(CliApp& app, QStringList args) {
    ImportOptions options;
    // The flags are taken out first, so they may stand anywhere on the line and what remains is
    // FILE and then NAME, the reverse of the order export uses.
    options.buildVoices = takeFlag(args, QStringLiteral("--build-voices"));
    options.withParameters = takeFlag(args, QStringLiteral("--with-parameters"));
    options.loadAfter = false;  // nothing shows the rows after
    if (args.size() < 2) throw UsageError{QStringLiteral("import needs FILE and NAME")};
    const QString path = args.takeFirst();
    const QString name = args.takeFirst();
    noMore(args);
    // Starts as Refused, so an ImportTable that returns without setting it cannot pass for a
    // success. The exit status comes from this value alone, not from what ImportTable returns.
    ImportOutcome outcome = ImportOutcome::Refused;
    ImportTable(app.ws(), path, name, options, &outcome);
    return importExitStatus(outcome);
}

// pack NAME FILE: the site archive of NAME.
int packSite(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("pack"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("pack needs the path of the archive")};
    const QString path = args.takeFirst();
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    return PackSite(app.ws(), name, path) ? kExitOk : kExitFailed;
}

// unpack FILE NAME [--with-parameters]
int unpackSite(CliApp& app, QStringList args) {
    ImportOptions options;
    options.withParameters = takeFlag(args, QStringLiteral("--with-parameters"));
    options.loadAfter = false;  // nothing shows the rows after
    if (args.size() < 2) throw UsageError{QStringLiteral("unpack needs FILE and NAME")};
    const QString path = args.takeFirst();
    const QString name = args.takeFirst();
    noMore(args);
    // As in importTable, the outcome filled in by the operation decides the exit status, with
    // Refused as the starting value.
    ImportOutcome outcome = ImportOutcome::Refused;
    UnpackSite(app.ws(), path, name, options, &outcome);
    return importExitStatus(outcome);
}

// sheet NAME FILE.pdf
int sheet(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("sheet"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("sheet needs the path of the PDF file")};
    const QString path = args.takeFirst();
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    return WriteSiteSheet(app.ws(), name, path) ? kExitOk : kExitFailed;
}

// rename NAME NEW / copy NAME NEW / remove NAME (asks; --yes answers)
int renameFile(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("rename"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("rename needs the new name")};
    const QString newName = args.takeFirst();
    noMore(args);
    // Neither name is checked here; both go to the operation as typed, and its result alone
    // decides the exit status.
    return RenameConfigFile(app.ws(), name, newName) ? kExitOk : kExitFailed;
}

int copyFile(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("copy"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("copy needs the new name")};
    const QString newName = args.takeFirst();
    noMore(args);
    return CopyConfigFile(app.ws(), name, newName) ? kExitOk : kExitFailed;
}

int removeFile(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("remove"));
    noMore(args);
    return RemoveConfigFile(app.ws(), name) ? kExitOk : kExitFailed;
}

// export-all FILE.json / import-all FILE.json
int exportAll(CliApp& app, QStringList args) {
    // There is no NAME here or in importAll, since both work on all the configuration files at
    // once; the first argument is already the path.
    if (args.isEmpty()) throw UsageError{QStringLiteral("export-all needs the path of the file")};
    const QString path = args.takeFirst();
    noMore(args);
    return ExportAllTables(app.ws(), path) ? kExitOk : kExitFailed;
}

int importAll(CliApp& app, QStringList args) {
    if (args.isEmpty()) throw UsageError{QStringLiteral("import-all needs the path of the file")};
    const QString path = args.takeFirst();
    noMore(args);
    return ImportAllTables(app.ws(), path) ? kExitOk : kExitFailed;
}

// check NAME: every problem of NAME's rows, one per line, then the count; 1 with an error.
int check(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("check"));
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    const TableCheckResult result = CheckStoredTable(app.ws(), name);
    if (JsonOutput* json = app.json()) {
        QJsonArray problems;
        for (const TableCheckProblem& p : result.problems) {
            problems.append(
                QJsonObject{{QStringLiteral("row"), p.row},
                            {QStringLiteral("code"), p.code},
                            {QStringLiteral("severity"),
                             p.isError() ? QStringLiteral("error") : QStringLiteral("warning")},
                            {QStringLiteral("text"), p.text}});
        }
        json->data.insert(QStringLiteral("name"), name);
        json->data.insert(QStringLiteral("problems"), problems);
        json->data.insert(QStringLiteral("errors"), result.errorCount());
        json->data.insert(QStringLiteral("warnings"), result.warningCount());
        // Warnings alone still count as success. The text output ends with the same test, so a
        // script gets the same status in either form.
        return result.hasErrors() ? kExitFailed : kExitOk;
    }
    for (const TableCheckProblem& p : result.problems) app.out << p.message() << '\n';
    app.out << result.summary() << Qt::endl;
    return result.hasErrors() ? kExitFailed : kExitOk;
}

}  // namespace

// The order of the entries' parts is command word, arguments, help text, function, flags. Json
// stands on files, show and check, the commands that look at app.json(); a command that learns to
// fill it needs the flag as well.
const CliCommandTable& tableCommands() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CliCommandTable table = {
        {QStringLiteral("files"),
         {},
         QStringLiteral("list the configuration files"),
         files,
         CliCommand::Store | CliCommand::Json},
        {QStringLiteral("show"), QStringLiteral("NAME"),
         QStringLiteral("print the rows of NAME and its missing voice files"), show,
         CliCommand::Store | CliCommand::Json},
        {QStringLiteral("learn"),
         QStringLiteral("NAME [--keys N] [--continuous [--names A01] [--count N]] [--device D]"),
         QStringLiteral("learn a caller into NAME; with --continuous one after another until "
                        "Ctrl+C or N callers"),
         learn, CliCommand::Store | CliCommand::RealTime | CliCommand::Host},
        {QStringLiteral("set"),
         QStringLiteral("NAME ROWS [--key K] [--type T] [--name X | --names A01] [--display M] "
                        "[--cancel1..5 X] [--voice SLOT=PATH]..."),
         QStringLiteral("edit rows ROWS (from 1, as 1-20,25) and store them; --key and --name "
                        "for one row only"),
         setRow, CliCommand::Store},
        {QStringLiteral("delete"), QStringLiteral("NAME CODE | NAME --all"),
         QStringLiteral("delete one caller or all callers"), deleteCallers, CliCommand::Store},
        // The export holds the program folder's settings only: a broken database is no reason
        // to refuse it.
        {QStringLiteral("save"), QStringLiteral("NAME PATH"),
         QStringLiteral("write the .zvc export"), save},
        {QStringLiteral("export"), QStringLiteral("NAME FILE"),
         QStringLiteral("write the rows of NAME to FILE (.csv, or .json with the parameters)"),
         exportTable, CliCommand::Store},
        {QStringLiteral("import"), QStringLiteral("FILE NAME [--build-voices] [--with-parameters]"),
         QStringLiteral("make the new configuration file NAME from FILE (.csv or .json)"),
         importTable, CliCommand::Store},
        {QStringLiteral("pack"), QStringLiteral("NAME FILE.zip"),
         QStringLiteral("write NAME as one site archive: its table with the parameters, its "
                        "voice files and every voice piece its rows name"),
         packSite, CliCommand::Store},
        {QStringLiteral("unpack"), QStringLiteral("FILE.zip NAME [--with-parameters]"),
         QStringLiteral("make the new configuration file NAME from a site archive, its voice "
                        "pieces in pieces/NAME/ of the program folder"),
         unpackSite, CliCommand::Store},
        {QStringLiteral("sheet"), QStringLiteral("NAME FILE.pdf"),
         QStringLiteral("write the site sheet of NAME (callers, keys, texts, voices) as a PDF"),
         sheet, CliCommand::Store},
        {QStringLiteral("rename"), QStringLiteral("NAME NEW"),
         QStringLiteral("rename configuration file NAME and its voice folder to NEW"), renameFile,
         CliCommand::Store},
        {QStringLiteral("copy"), QStringLiteral("NAME NEW"),
         QStringLiteral("copy configuration file NAME and its voice folder to NEW"), copyFile,
         CliCommand::Store},
        {QStringLiteral("remove"), QStringLiteral("NAME"),
         QStringLiteral("delete configuration file NAME and its voice folder (asks; --yes)"),
         removeFile, CliCommand::Store},
        {QStringLiteral("export-all"), QStringLiteral("FILE.json"),
         QStringLiteral("write every configuration file into one JSON document"), exportAll,
         CliCommand::Store},
        {QStringLiteral("import-all"), QStringLiteral("FILE.json"),
         QStringLiteral("restore every file of such a document, under new names where taken"),
         importAll, CliCommand::Store},
        {QStringLiteral("check"), QStringLiteral("NAME"),
         QStringLiteral("check the rows of NAME as a download would, without a host"), check,
         CliCommand::Store | CliCommand::Json},
    };
    return table;
}

}  // namespace zarvo::cli

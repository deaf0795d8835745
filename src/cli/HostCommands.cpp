/*
 * Runs the commands that deal with the host, its backups and the parameters, by calling workspace
 * operations with the arguments standing in for what a window's user would enter. hostCommands()
 * pairs each name with a handler. A handler uses up its argument list first, so that a wrong
 * command line is refused before the store is opened, the host is contacted or a setting is
 * written. Later failures come back as exit statuses. Results go into the JSON document when there
 * is one and otherwise to the text stream.
 */
#include "cli/CliApp.h"
#include "common/SettingsKeys.h"
#include "link/Frame.h"
#include "model/ParameterFields.h"
#include "model/ParameterProfile.h"
#include "operations/BackupUpload.h"
#include "operations/CreateDialogLogic.h"
#include "operations/FrequencySearch.h"
#include "operations/HostBackup.h"
#include "operations/HostComparison.h"
#include "operations/HostMaintenance.h"
#include "operations/SerialNumbers.h"
#include "operations/TableDownload.h"
#include "operations/TableImport.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace zarvo::cli {

namespace {

// The text output follows this order. QJsonObject sorts its own keys, so the order has no effect
// in the JSON form.
const std::array<QString, 5> kResultNames = {keys::kPinlv, keys::kCdc1, keys::kCdc2, keys::kCtc1,
                                             keys::kCtc2};

// Reads the settings, not the host, so it serves both a search that has just ended and a later
// search-result.
void printSearchTexts(CliApp& app) {
    if (JsonOutput* json = app.json()) {
        QJsonObject result;
        for (const QString& name : kResultNames)
            result.insert(name, profile::searchText(app.ws().settings, name));
        json->data.insert(QStringLiteral("searchResult"), result);
        return;
    }
    for (const QString& name : kResultNames) {
        app.out << name << '\t' << profile::searchText(app.ws().settings, name) << '\n';
    }
}

// The search's progress window, on a terminal: nothing to show, nothing to cancel.
class TextSearchProgress : public SearchProgress {
public:
    void show() override {}
    void setElapsed(qint64) override {}
    // With a constant false this object never asks for the search to end.
    bool cancelled() override { return false; }
    void close() override {}
};

// Changes the parameters when an option asks for it, then shows all five in either case.
int params(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    // A value's position here must match its position in ParameterFields::texts(), because
    // given[i] replaces texts[i] below.
    const std::array<QString, 4> options = {QStringLiteral("--sound"), QStringLiteral("--pause"),
                                            QStringLiteral("--time"), QStringLiteral("--num")};
    // The dialog's edits in their order: volume, dwell, automatic cancel, cycle count.
    std::array<std::optional<QString>, 4> given;
    bool any = false;
    for (size_t i = 0; i < options.size(); ++i) {
        // The flag tells a missing option from one given with an empty value. The empty value
        // still replaces the stored text and has to get through the check.
        bool present = false;
        const QString v = takeOption(args, options[i], &present);
        if (present) given[i] = v;
        any = any || present;
    }
    bool hasVoice = false;
    const QString voice = takeOption(args, QStringLiteral("--voice"), &hasVoice);
    noMore(args);
    // The voice is not among the four checked texts, so it is tested here, before anything is
    // written. The comparison is by text: "01" is refused, and toInt() below can only see 0 or 1.
    if (hasVoice && voice != QStringLiteral("0") && voice != QStringLiteral("1")) {
        throw UsageError{QStringLiteral("--voice is 0 (MP3语音播放) or 1 (叮咚声播放)")};
    }
    if (any || hasVoice) {
        // Read, checked and written in one step: another run changing another value at the
        // same time keeps its change.
        std::optional<ParameterFields::CheckFailure> failure;
        const bool written =
            ParameterProfile::update(ws.settings, ws.clock.timeOfDay(), [&](SystemParameters& p) {
                // The texts start as the stored values, so an option that was not given keeps its
                // value. With --time 30 alone, given[2] holds "30", texts[2] is replaced and the
                // other three stay.
                std::array<QString, 4> texts = ParameterFields::texts(p);
                for (size_t i = 0; i < given.size(); ++i)
                    if (given[i]) texts[i] = *given[i];
                // All four texts are checked even when only --voice was given, so a stored value
                // that the check refuses also blocks a change of voice. The new texts can reach p
                // only through this call.
                failure = ParameterFields::check(texts, p);
                if (failure) return false;
                if (hasVoice) p.voice = voice.toInt();
                return true;
            });
        // Tested before written: after a refused value the user needs the check's own message, not
        // the settings' failure text.
        if (failure) {
            ws.prompter.show(failure->message, kAppTitle, MsgIcon::Exclamation);
            return kExitFailed;
        }
        if (!written) {
            ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
            return kExitFailed;
        }
    }
    // Both forms read the values back from the settings, so they show what is stored, not what was
    // typed.
    if (JsonOutput* json = app.json()) {
        json->data.insert(QStringLiteral("parameters"),
                          QJsonObject{{QStringLiteral("sound"), profile::sound(ws.settings)},
                                      {QStringLiteral("pause"), profile::pause(ws.settings)},
                                      {QStringLiteral("time"), profile::time(ws.settings)},
                                      {QStringLiteral("num"), profile::num(ws.settings)},
                                      {QStringLiteral("voice"), profile::voice(ws.settings)}});
        return kExitOk;
    }
    app.out << "SOUND\t" << profile::sound(ws.settings) << '\n'
            << "PAUSE\t" << profile::pause(ws.settings) << '\n'
            << "TIME\t" << profile::time(ws.settings) << '\n'
            << "NUM\t" << profile::num(ws.settings) << '\n'
            << "VOICE\t" << profile::voice(ws.settings) << '\n';
    return kExitOk;
}

// Reads the host's table into a new file. The store has to be open before the name is checked, and
// a refused name ends the command before the host's table is read.
int upload(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("upload"));
    noMore(args);
    if (!ws.OpenStore()) return kExitFailed;
    // The name is checked as the name dialog checks it in its new mode.
    CreateDialogLogic dialog(CreateDialogLogic::Mode::New, ws.programFolder, ws.prompter);
    // The logic runs without a window: start() first, then the name is put in as if typed, then
    // confirm() gives the verdict.
    dialog.start();
    dialog.setNameBox(name);
    if (!dialog.confirm()) return kExitFailed;
    // The name is taken back from the dialog logic, so the file gets the name that was confirmed.
    return UploadBackup(ws, dialog.name()) ? kExitOk : kExitFailed;
}

int search(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    bool hasCode = false;
    // Upper case makes 5b as good as 5B. A --code with an empty value is still present and ends in
    // the usage error below.
    const QString code = takeOption(args, QStringLiteral("--code"), &hasCode).toUpper();
    noMore(args);
    // Without --code the search is the same as with --code 5A.
    quint8 command = cmd::kSearchA;
    if (hasCode) {
        if (code == QStringLiteral("5B")) {
            command = cmd::kSearchB;
        } else if (code != QStringLiteral("5A")) {
            throw UsageError{QStringLiteral("--code is 5A or 5B")};
        }
    }
    // The search has two steps, and a failure in either leaves the result texts unprinted.
    if (!StartSearch(ws, command)) return kExitFailed;
    TextSearchProgress progress;
    if (!RunSearch(ws, progress)) return kExitFailed;
    printSearchTexts(app);
    return kExitOk;
}

}  // namespace

namespace {

// Needs no host: it prints the texts that the settings hold.
int searchResult(CliApp& app, QStringList args) {
    noMore(args);
    printSearchTexts(app);
    return kExitOk;
}

int download(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("download"));
    noMore(args);
    // The order matters: the store is opened first, and a missing file stops the command before
    // loadFile() is reached.
    if (!ws.OpenStore() || !app.requireFile(name)) return kExitFailed;
    // DownloadTable() is given only the workspace, not the name, so the file must be loaded there
    // first.
    app.loadFile(name);
    // DownloadTable ends quietly when there is nothing to send; the window's user sees why in
    // the grid, a script's user needs the line.
    if (ws.store.SelectTableRows(name).empty()) {
        ws.prompter.show(QCoreApplication::translate(
                             "HostCommands", "配置文件 %1 中没有设置了类型的行，没有可下发的数据。")
                             .arg(name),
                         kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    return DownloadTable(ws) ? kExitOk : kExitFailed;
}

// diff NAME: what a download of NAME would change on the host, one line each, then the count.
int diff(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("diff"));
    noMore(args);
    if (!ws.OpenStore() || !app.requireFile(name)) return kExitFailed;
    // No value means that the comparison itself failed. A comparison that finds no difference
    // still has a value.
    const std::optional<TableDiff> d = CompareWithHost(ws, name);
    if (!d) return kExitFailed;
    if (JsonOutput* json = app.json()) {
        // Shared by the changed records and by the parameters, so both have the same field, host
        // and file members.
        const auto fields = [](const std::vector<FieldChange>& changes) {
            QJsonArray out;
            for (const FieldChange& f : changes) {
                out.append(QJsonObject{{QStringLiteral("field"), f.field},
                                       {QStringLiteral("host"), f.host},
                                       {QStringLiteral("file"), f.file}});
            }
            return out;
        };
        QJsonArray changed;
        for (const RecordChange& c : d->changed) {
            changed.append(QJsonObject{{QStringLiteral("code"), c.code},
                                       {QStringLiteral("fields"), fields(c.fields)}});
        }
        json->data.insert(QStringLiteral("name"), name);
        json->data.insert(QStringLiteral("added"), rowsJson(d->added));
        json->data.insert(QStringLiteral("removed"), rowsJson(d->removed));
        json->data.insert(QStringLiteral("changed"), changed);
        json->data.insert(QStringLiteral("parameters"), fields(d->parameters));
        json->data.insert(QStringLiteral("same"), d->empty());
        // Differences are not a failure: the exit status is the same with and without them, and a
        // script has to look at "same".
        return kExitOk;
    }
    for (const QString& line : d->lines()) app.out << line << '\n';
    // Qt::endl also flushes, so the whole text is out before the handler returns.
    app.out << d->summary() << Qt::endl;
    return kExitOk;
}

// backups: the host backups, newest first, one a line: the file name, a tab and the serial
// string of the host it was taken from (nothing for a host without one).
int backups(CliApp& app, QStringList args) {
    noMore(args);
    const QStringList names = ListHostBackups(app.ws().programFolder);
    if (JsonOutput* json = app.json()) {
        // Runs parallel to the names: serials[i] belongs to backups[i]. A backup without a serial
        // must keep its place here, or the later entries would shift.
        QJsonArray serials;
        for (const QString& name : names) serials.append(hostBackupSerial(name));
        json->data.insert(QStringLiteral("backups"), QJsonArray::fromStringList(names));
        json->data.insert(QStringLiteral("serials"), serials);
        return kExitOk;
    }
    for (const QString& name : names) app.out << name << '\t' << hostBackupSerial(name) << '\n';
    app.out.flush();
    return kExitOk;
}

// restore BACKUP NAME [--with-parameters]: a backup imported as the new configuration file NAME.
int restore(CliApp& app, QStringList args) {
    ImportOptions options;
    // Taken out first, so the flag may stand before, between or after the two names and is not
    // mistaken for one of them.
    options.withParameters = takeFlag(args, QStringLiteral("--with-parameters"));
    options.loadAfter = false;  // nothing shows the rows after
    if (args.size() < 2) throw UsageError{QStringLiteral("restore needs BACKUP and NAME")};
    // The order on the command line decides: the first name left is the backup to read, the second
    // the file to make.
    const QString backup = args.takeFirst();
    const QString name = args.takeFirst();
    noMore(args);
    Workspace& ws = app.ws();
    // Starts as Refused, so the exit status is that of a refusal should the import end without
    // setting an outcome.
    ImportOutcome outcome = ImportOutcome::Refused;
    ImportTable(ws, hostBackupPath(ws.programFolder, backup), name, options, &outcome);
    // The import has more than two outcomes to tell apart, so the status comes from the outcome,
    // not from a plain success or failure.
    return importExitStatus(outcome);
}

// Clears the host's table in one of two ways: with --open for a named file, which is locked and
// loaded first, or without a file after a confirmation.
int init(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    bool hasOpen = false;
    const QString name = takeOption(args, QStringLiteral("--open"), &hasOpen);
    noMore(args);
    // The question is put only without --open. Any answer but Ok stops the command, and that
    // includes the Cancel given when neither --yes nor --no was on the command line.
    if (hasOpen) {
        // Each step relies on the one before: the store is open, then the file is known to exist,
        // then it is locked, and only then is it loaded.
        if (!ws.OpenStore() || !app.requireFile(name) || !app.lockFile(name)) return kExitFailed;
        app.loadFile(name);
    } else if (ws.prompter.show(QCoreApplication::translate("HostCommands",
                                                            "确定要删除此主机中已设置好的对应表?"),
                                QCoreApplication::translate("HostCommands", "警告"),
                                MsgIcon::Exclamation, MsgButtons::OkCancel) != MsgResult::Ok) {
        // The window asks nothing without an open file; a script clears a host's table only
        // when told to, as it deletes callers only with --yes.
        return kExitFailed;
    }
    return InitHost(ws) ? kExitOk : kExitFailed;
}

int upgrade(CliApp& app, QStringList args) {
    // The count is tested directly, so a missing file name and a surplus argument give the same
    // usage error.
    if (args.size() != 1) throw UsageError{QStringLiteral("upgrade needs one .bin file")};
    return Upgrade(app.ws(), args.first()) ? kExitOk : kExitFailed;
}

int version(CliApp& app, QStringList args) {
    noMore(args);
    QString text;
    if (!ReadVersion(app.ws(), &text)) return kExitFailed;
    // Only the JSON form is filled in here. In text mode this handler writes nothing to app.out
    // itself.
    if (JsonOutput* json = app.json()) json->data.insert(QStringLiteral("version"), text);
    return kExitOk;
}

int serialWrite(CliApp& app, QStringList args) {
    noMore(args);
    // Takes no serial number from the command line: WriteSerial() is handed nothing but the
    // workspace.
    return WriteSerial(app.ws()) ? kExitOk : kExitFailed;
}

int serialRead(CliApp& app, QStringList args) {
    noMore(args);
    QString text;
    if (!ReadSerial(app.ws(), &text)) return kExitFailed;
    // As with version, the text is added here only for the JSON document.
    if (JsonOutput* json = app.json()) json->data.insert(QStringLiteral("serial"), text);
    return kExitOk;
}

}  // namespace

// The table is built at the first call and lives until the program ends, so callers may keep the
// reference.
const CliCommandTable& hostCommands() {
    // The handlers take their arguments apart themselves, so a change to their options has to be
    // repeated in the usage text here. None of them takes --device: it must be gone from the
    // arguments before a handler runs, or it would count as a surplus argument.
    static const CliCommandTable table = {
        {QStringLiteral("download"), QStringLiteral("NAME [--device D]"),
         QStringLiteral("write NAME's table, the parameters and the clock to the host "
                        "(Write Table to Host)"),
         download, CliCommand::Host},
        {QStringLiteral("upload"), QStringLiteral("NAME [--device D]"),
         QStringLiteral("read the host's table into the new file NAME (Read Table from Host)"),
         upload, CliCommand::Host},
        {QStringLiteral("diff"), QStringLiteral("NAME [--device D]"),
         QStringLiteral("show what a download of NAME would change on the host"), diff,
         CliCommand::Json | CliCommand::Host},
        {QStringLiteral("backups"),
         {},
         QStringLiteral("list the host's backups taken before downloads and inits, with the "
                        "host's serial"),
         backups,
         CliCommand::Json},
        {QStringLiteral("restore"), QStringLiteral("BACKUP NAME [--with-parameters]"),
         QStringLiteral("make the new configuration file NAME from a host backup"), restore,
         CliCommand::Store},
        {QStringLiteral("params"),
         QStringLiteral("[--sound N] [--pause N] [--time N] [--num N] [--voice 0|1]"),
         QStringLiteral("show or change the system parameters"), params, CliCommand::Json},
        {QStringLiteral("init"), QStringLiteral("[--open NAME] [--device D]"),
         QStringLiteral("initialise the host"), init, CliCommand::Host},
        {QStringLiteral("version"), QStringLiteral("[--device D]"),
         QStringLiteral("read the host's program version"), version,
         CliCommand::Json | CliCommand::Host},
        {QStringLiteral("upgrade"), QStringLiteral("FILE [--device D]"),
         QStringLiteral("send a firmware file"), upgrade, CliCommand::Host},
        {QStringLiteral("serial-write"), QStringLiteral("[--device D]"),
         QStringLiteral("write the serial number"), serialWrite, CliCommand::Host},
        {QStringLiteral("serial-read"), QStringLiteral("[--device D]"),
         QStringLiteral("read the serial number"), serialRead, CliCommand::Json | CliCommand::Host},
        {QStringLiteral("search"), QStringLiteral("[--code 5A|5B] [--device D]"),
         QStringLiteral("search the host's radio channel"), search, CliCommand::Host},
        {QStringLiteral("search-result"),
         {},
         QStringLiteral("print the stored search result"),
         searchResult,
         CliCommand::Json},
    };
    return table;
}

}  // namespace zarvo::cli

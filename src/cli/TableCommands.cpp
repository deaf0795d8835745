#include "cli/CliApp.h"
#include "cli/InterruptStop.h"
#include "common/KeyTypes.h"
#include "common/SettingsKeys.h"
#include "model/ConfigNames.h"
#include "model/GridRules.h"
#include "model/ZvcExport.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ContinuousLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableVerification.h"
#include "operations/Workspace.h"

#include <QFileInfo>

namespace zarvo::cli {

namespace {

int showFile(CliApp& app, const QString& name) {
    app.loadFile(name);
    Workspace& ws = app.ws();
    for (int r = 0; r < ws.table.rows(); ++r) {
        QStringList cells;
        for (int c = ColNumber; c <= ColCancel5; ++c) cells << ws.table.cell(r, c);
        app.out << cells.join(QLatin1Char('\t')) << '\n';
    }
    for (int r = 0; r < ws.missing.rowCount(); ++r) {
        app.out << ws.missing.index(r, 0).data().toString() << '\t'
                << ws.missing.index(r, 1).data().toString() << '\n';
    }
    app.out.flush();
    return kExitOk;
}

// A drop-down cell takes only one of its items.
void checkItem(const QString& option, const QString& value, const QStringList& items) {
    if (!items.contains(value)) {
        throw UsageError{QStringLiteral("%1 must be one of: %2")
                             .arg(option, items.join(QStringLiteral(", ")).isEmpty()
                                              ? QStringLiteral("(empty)")
                                              : items.join(QStringLiteral(", ")))};
    }
}

int setRow(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("set"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("set needs a row number")};
    bool ok = false;
    const int row = args.takeFirst().toInt(&ok);
    if (!ok || row < 1) throw UsageError{QStringLiteral("the row number counts from 1")};

    bool hasKey = false, hasType = false, hasName = false, hasDisplay = false;
    const QString key = takeOption(args, QStringLiteral("--key"), &hasKey);
    const QString type = takeOption(args, QStringLiteral("--type"), &hasType);
    const QString text = takeOption(args, QStringLiteral("--name"), &hasName);
    const QString display = takeOption(args, QStringLiteral("--display"), &hasDisplay);
    std::array<std::pair<bool, QString>, 5> cancels;
    for (int i = 0; i < 5; ++i) {
        bool present = false;
        const QString v = takeOption(args, QStringLiteral("--cancel%1").arg(i + 1), &present);
        cancels[static_cast<size_t>(i)] = {present, v};
    }
    QList<QPair<int, QString>> voices;
    for (;;) {
        bool present = false;
        const QString v = takeOption(args, QStringLiteral("--voice"), &present);
        if (!present) break;
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        if (eq <= 0) throw UsageError{QStringLiteral("--voice takes SLOT=PATH")};
        const QString label = v.left(eq);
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
        voices.append({index, path.isEmpty() ? path : QFileInfo(path).absoluteFilePath()});
    }
    noMore(args);

    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    if (row > ws.table.rows()) {
        ws.prompter.show(QStringLiteral("第 %1 行不存在。").arg(row), kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    const int r = row - 1;
    CorrespondenceTable& table = ws.table;
    ws.voiceSlots.clear();

    if (hasType) {
        checkItem(QStringLiteral("--type"), type, keyTypeItems());
        table.setType(r, type);
    }
    if (hasKey) {
        checkItem(QStringLiteral("--key"), key, CorrespondenceTable::keyItems());
        table.setKey(r, key);
    }
    if (hasName) {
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
    for (int i = 0; i < 5; ++i) {
        const auto& [present, value] = cancels[static_cast<size_t>(i)];
        if (!present) continue;
        checkItem(QStringLiteral("--cancel%1").arg(i + 1), value, table.cancelItems());
        table.setCancel(r, i, value);
    }
    for (const auto& [index, path] : voices) ws.voiceSlots.setCaption(index, path);

    return SetCorrespondence(ws, r) ? kExitOk : kExitFailed;
}

int deleteCallers(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    const QString name = needName(args, QStringLiteral("delete"));
    const bool all = takeFlag(args, QStringLiteral("--all"));
    QString code;
    if (!all) {
        if (args.isEmpty()) throw UsageError{QStringLiteral("delete needs a caller code or --all")};
        code = args.takeFirst().toUpper();
    }
    noMore(args);
    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    if (all) return DeleteAllCallers(ws) ? kExitOk : kExitFailed;
    const int found = ws.table.findCaller(code);
    if (found < 0) {
        ws.prompter.show(QStringLiteral("特征码 ") + code + QStringLiteral(" 不在此文件中。"),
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
    for (const QString& name : ws.store.ListFileNames()) app.out << name << '\n';
    return kExitOk;
}

int show(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("show"));
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    return showFile(app, name);
}

// learn NAME --continuous: one line per caller until Ctrl+C or --count new callers.
int learnContinuously(CliApp& app, const QString& keys, const QString& firstName, int count) {
    Workspace& ws = app.ws();
    ContinuousLearnOptions options;
    options.keyCountText = keys;
    options.firstName = firstName;
    options.maxCallers = count;
    options.stopRequested = [&ws] { return ws.cancelRequested(); };
    options.onCaller = [&app](const LearnedCaller& caller) {
        app.out << describeLearnedCaller(caller) << Qt::endl;
    };
    ws.clearCancel();
    app.interruptStop().arm();
    const ContinuousLearnResult result = LearnCallersContinuously(ws, options);
    app.interruptStop().disarm();
    ws.clearCancel();
    app.out << QStringLiteral("共登记 %1 个呼叫器").arg(result.callers) << Qt::endl;
    if (result.end == ContinuousLearnEnd::Stopped || result.end == ContinuousLearnEnd::CountReached)
        return kExitOk;
    app.err << result.message << Qt::endl;
    return kExitFailed;
}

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
        if (!ok || count < 1) throw UsageError{QStringLiteral("--count takes a number from 1")};
    }
    const QString unsafe = unsafeConfigNameMessage(name);
    if (!unsafe.isEmpty()) {
        ws.prompter.show(unsafe, kAppTitle, MsgIcon::Error);
        return kExitFailed;
    }
    if (!app.lockFile(name)) return kExitFailed;
    app.loadFile(name);
    ws.keyCountText = hasKeys ? keys : profile::keyNum(ws.settings);
    if (continuous) return learnContinuously(app, ws.keyCountText, firstName, count);
    return LearnCaller(ws) == 1 ? kExitOk : kExitFailed;
}

// save NAME PATH: the export holds the program folder's settings, whatever NAME is.
int save(CliApp& app, QStringList args) {
    Workspace& ws = app.ws();
    needName(args, QStringLiteral("save"));
    if (args.isEmpty()) throw UsageError{QStringLiteral("save needs the path of the .zvc file")};
    const QString path = args.takeFirst();
    noMore(args);
    return writeZvc(path, ws.programFolder, ws.prompter) ? kExitOk : kExitFailed;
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
    options.buildVoices = takeFlag(args, QStringLiteral("--build-voices"));
    options.withParameters = takeFlag(args, QStringLiteral("--with-parameters"));
    if (args.size() < 2) throw UsageError{QStringLiteral("import needs FILE and NAME")};
    const QString path = args.takeFirst();
    const QString name = args.takeFirst();
    noMore(args);
    return ImportTable(app.ws(), path, name, options) ? kExitOk : kExitFailed;
}

// check NAME: every problem of NAME's rows, one per line, then the count; 1 with an error.
int check(CliApp& app, QStringList args) {
    const QString name = needName(args, QStringLiteral("check"));
    noMore(args);
    if (!app.requireFile(name)) return kExitFailed;
    const TableCheckResult result = CheckStoredTable(app.ws(), name);
    for (const TableCheckProblem& p : result.problems) app.out << p.message() << '\n';
    app.out << result.summary() << Qt::endl;
    return result.hasErrors() ? kExitFailed : kExitOk;
}

}  // namespace

const CliCommandTable& tableCommands() {
    static const CliCommandTable table = {
        {QStringLiteral("files"),
         {},
         QStringLiteral("list the configuration files"),
         files,
         CliCommand::Store},
        {QStringLiteral("show"), QStringLiteral("NAME"),
         QStringLiteral("print the rows of NAME and its missing voice files"), show,
         CliCommand::Store},
        {QStringLiteral("learn"),
         QStringLiteral("NAME [--keys N] [--continuous [--names A01] [--count N]]"),
         QStringLiteral("learn a caller into NAME; with --continuous one after another until "
                        "Ctrl+C or N callers"),
         learn, CliCommand::Store},
        {QStringLiteral("set"),
         QStringLiteral("NAME ROW [--key K] [--type T] [--name X] [--display M] "
                        "[--cancel1..5 X] [--voice SLOT=PATH]..."),
         QStringLiteral("edit row ROW (from 1) and store it"), setRow, CliCommand::Store},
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
        {QStringLiteral("check"), QStringLiteral("NAME"),
         QStringLiteral("check the rows of NAME as a download would, without a host"), check,
         CliCommand::Store},
    };
    return table;
}

}  // namespace zarvo::cli

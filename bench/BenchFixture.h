#pragma once

// A program folder with a database for benchmarks that run the built programs on it.

#include "BenchPorts.h"
#include "BuildConfig.h"
#include "common/ProgramFolder.h"
#include "common/RelationRow.h"
#include "operations/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace zarvo::bench {

struct ProgramFolderFixture {
    QTemporaryDir home;
    bool ready = false;

    QString folder() const { return home.path() + QLatin1Char('/'); }
    QString database() const { return databasePath(folder()); }

    // Stores `rows` rows of configuration file `name`, made by makeRow(i), in one transaction.
    bool addFile(const QString& name, int rows, const std::function<RelationRow(int)>& makeRow) {
        BenchWorkspace<VirtualClock> bench(folder());
        Workspace& ws = bench.ws;
        if (!ws.OpenStore() || !ws.store.beginTransaction()) return false;
        for (int i = 0; i < rows; ++i) {
            RelationRow r = makeRow(i);
            r.fileName = name;
            if (!ws.store.InsertRow(r)) return false;
        }
        return ws.store.commit();
    }

    // The environment of the programs run on it: no display, a profile of their own.
    QStringList environment() const {
        return {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                QStringLiteral("XDG_CONFIG_HOME=") + home.path() + QStringLiteral("/config")};
    }

    // A sqlcipher shell script that opens the database with its key, then runs `sql`.
    QString shellScript(const QString& sql) const {
        QByteArray key(build::kDatabasePassword);
        key.replace('\'', "''");
        const QString path = home.filePath(QStringLiteral("shell.sql"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write("PRAGMA key = '" + key + "';\n" + sql.toUtf8() + '\n');
        return path;
    }
};

// A row of caller `i / 5`, key `i % 5 + 1`, of type 呼叫.
inline RelationRow callRow(int i) {
    RelationRow r;
    r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
    r.key = QString::number(i % 5 + 1);
    r.type = QStringLiteral("呼叫");
    r.name = QString::number(i % 10000);
    r.display = QStringLiteral("静止");
    r.folder = QStringLiteral("VAVOR_%1").arg(i / 1000 % 100, 2, 10, QLatin1Char('0'));
    r.mp3Name = QStringLiteral("%1.mp3").arg(i % 1000, 3, 10, QLatin1Char('0'));
    return r;
}

}  // namespace zarvo::bench

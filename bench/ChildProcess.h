#pragma once

// Runs another program for a benchmark and measures it from outside: the monotonic time just
// before it was started and when it ended, and its peak resident memory (wait4). Its standard
// input comes from a file (or /dev/null), its standard output goes to a file (or /dev/null),
// so that a program printing many rows is measured without a pipe slowing it down.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace zarvo::bench {

// CLOCK_MONOTONIC in nanoseconds: the same time line in every process of the machine.
inline qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct ChildRun {
    bool ok = false;     // started, and ended with exit status 0
    qint64 startNs = 0;  // monotonic, just before the process was created
    qint64 endNs = 0;    // monotonic, once it had ended
    double cpuMs = 0;    // user and system time it used
    // Its peak resident set size; but never below this program's own when it was started
    // (the kernel carries the peak of the program a process was started from over its exec).
    long peakKiB = 0;
    QByteArray output;  // what it wrote to its standard output, when kept

    double wallMs() const { return double(endNs - startNs) / 1e6; }
};

struct ChildOptions {
    QString stdinFile;        // empty: /dev/null
    QString stdoutFile;       // empty: /dev/null; else kept in ChildRun::output
    QStringList environment;  // NAME=VALUE added to (or replacing in) this process's
};

inline ChildRun runChild(const QString& program, const QStringList& arguments,
                         const ChildOptions& options = {}) {
    ChildRun run;
    std::vector<std::string> args{program.toStdString()};
    for (const QString& a : arguments) args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const QString& o : options.environment)
            replaced = replaced || o.startsWith(QString::fromStdString(name + "="));
        if (!replaced) env.push_back(entry);
    }
    for (const QString& o : options.environment) env.push_back(o.toStdString());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string in =
        options.stdinFile.isEmpty() ? std::string("/dev/null") : options.stdinFile.toStdString();
    const std::string out =
        options.stdoutFile.isEmpty() ? std::string("/dev/null") : options.stdoutFile.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    run.startNs = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.endNs = monotonicNs();
    run.peakKiB = usage.ru_maxrss;
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!options.stdoutFile.isEmpty()) {
        QFile f(options.stdoutFile);
        if (f.open(QIODevice::ReadOnly)) run.output = f.readAll();
    }
    return run;
}

// The value after "NAME=" in a probe's output line "... NAME=VALUE ...", or -1.
inline qint64 reportedValue(const QByteArray& output, const QByteArray& name) {
    for (const QByteArray& word : output.simplified().split(' ')) {
        if (word.startsWith(name + '=')) {
            bool ok = false;
            const qint64 v = word.mid(name.size() + 1).toLongLong(&ok);
            if (ok) return v;
        }
    }
    return -1;
}

}  // namespace zarvo::bench

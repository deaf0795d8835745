#pragma once

#include <QLocale>
#include <QString>

namespace zarvo {

// Where a program finds the files shipped with it: under its install prefix, found from its own
// folder so that any prefix works, or in the source tree when it runs from its build tree.
struct DataLayout {
    QString executableDir;
    QString dataFromBinDir;       // e.g. "../share/zarvo"
    QString udevRulesFromBinDir;  // e.g. "../lib/udev/rules.d"
    QString sourceDir;            // the tree this program was built from
    QString binaryDir;            // its build tree
    QString modulesFromBinDir;    // e.g. "../lib/zarvo"

    // The layout this build installs, for a program in executableDir.
    static DataLayout forExecutable(const QString& executableDir);
};

// The folder of the help documents (zh_CN/index.html, en/index.html, images/): the installed
// one, else the source tree's for a program inside its build tree; empty when neither exists.
QString findHelpFolder(const DataLayout& layout);

// The help document of a folder in the language of locale: English for an English locale when
// the folder has it, Chinese otherwise. Empty when the folder has no such document.
QString helpDocument(const QString& helpFolder, const QLocale& locale);

// The folder of the program's translation catalogues (zarvo_en.qm): the installed one, else the
// build tree's for a program inside it; empty when neither exists.
QString findTranslationsFolder(const DataLayout& layout);

// The udev rule that gives the logged-in user access to the host: the installed file, else the
// source tree's for a program inside its build tree; empty when neither exists.
QString findUdevRule(const DataLayout& layout);

// A module of the program (a shared object loaded when its feature is first used): the installed
// one, else the build tree's `modules/` for a program inside it; empty when neither exists.
QString findModule(const DataLayout& layout, const QString& fileName);

}  // namespace zarvo

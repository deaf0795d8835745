/*
 * Looks up the files shipped with the program by testing candidate paths on disk. Each find
 * function first joins a relative path to the executable's folder. Only if that folder lies inside
 * the build tree does it try a second place: the source tree for the help and the udev rule, the
 * build tree itself for translations and modules. A path is returned only once it was seen to
 * exist as the kind wanted, file or folder.
 */
#include "common/DataFiles.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFileInfo>

namespace zarvo {

namespace {
const QString kUdevRule = QStringLiteral("70-zarvo-host.rules");
const QString kHelpIndex = QStringLiteral("index.html");

// Whether dir is tree or lies inside it (both already made absolute and clean).
bool isInside(const QString& dir, const QString& tree) {
    // An empty tree would otherwise match every absolute path, since the prefix would be just a
    // slash. The added slash also keeps /w/build2 from counting as inside /w/build.
    if (tree.isEmpty()) return false;
    return dir == tree || dir.startsWith(tree + QLatin1Char('/'));
}

// QDir takes an empty path as the current directory, so an unset folder has to stay empty here for
// the callers' isEmpty tests to work.
QString clean(const QString& path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

// The installed file or folder, then the source tree's for a program run from its build tree.
QString firstExisting(const DataLayout& layout, const QString& installed, const QString& source,
                      bool wantDir) {
    const auto exists = [wantDir](const QString& path) {
        const QFileInfo info(path);
        return wantDir ? info.isDir() : info.isFile();
    };
    const QString exe = clean(layout.executableDir);
    if (!exe.isEmpty() && !installed.isEmpty()) {
        // For example, /usr/bin with ../share/zarvo/help gives /usr/share/zarvo/help.
        const QString path = QDir::cleanPath(exe + QLatin1Char('/') + installed);
        if (exists(path)) return path;
    }
    if (!exe.isEmpty() && isInside(exe, clean(layout.binaryDir)) && !layout.sourceDir.isEmpty()) {
        const QString path = QDir::cleanPath(clean(layout.sourceDir) + QLatin1Char('/') + source);
        if (exists(path)) return path;
    }
    return {};
}
}  // namespace

DataLayout DataLayout::forExecutable(const QString& executableDir) {
    // The values go in by position and all become strings, so a changed order of the fields would
    // still compile.
    return DataLayout{executableDir,
                      QString::fromUtf8(build::kDataFromBinDir),
                      QString::fromUtf8(build::kUdevRulesFromBinDir),
                      QString::fromUtf8(build::kSourceDir),
                      QString::fromUtf8(build::kBinaryDir),
                      QString::fromUtf8(build::kModulesFromBinDir)};
}

QString findHelpFolder(const DataLayout& layout) {
    return firstExisting(layout, layout.dataFromBinDir + QStringLiteral("/help"),
                         QStringLiteral("help"), true);
}

QString helpDocument(const QString& helpFolder, const QLocale& locale) {
    if (helpFolder.isEmpty()) return {};
    const QDir folder(helpFolder);
    QStringList languages;
    // en is tried before zh_CN, so an English locale still gets the Chinese document when
    // en/index.html is missing.
    if (locale.language() == QLocale::English) languages << QStringLiteral("en");
    languages << QStringLiteral("zh_CN");
    for (const QString& language : languages) {
        const QString path = folder.filePath(language + QLatin1Char('/') + kHelpIndex);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

// Does not use firstExisting, whose second place is the source tree.
QString findTranslationsFolder(const DataLayout& layout) {
    const QString exe = clean(layout.executableDir);
    if (exe.isEmpty()) return {};
    const QString installed = QDir::cleanPath(exe + QLatin1Char('/') + layout.dataFromBinDir +
                                              QStringLiteral("/translations"));
    if (QFileInfo(installed).isDir()) return installed;
    // lrelease writes the catalogues into the build tree, not the source tree.
    const QString built = clean(layout.binaryDir);
    if (isInside(exe, built) && QFileInfo(built + QStringLiteral("/translations")).isDir())
        return built + QStringLiteral("/translations");
    return {};
}

QString findUdevRule(const DataLayout& layout) {
    return firstExisting(layout, layout.udevRulesFromBinDir + QLatin1Char('/') + kUdevRule,
                         QStringLiteral("res/") + kUdevRule, false);
}

QString findModule(const DataLayout& layout, const QString& fileName) {
    const QString exe = clean(layout.executableDir);
    if (exe.isEmpty() || fileName.isEmpty()) return {};
    // Without an installed place for modules the search goes straight on to the build tree.
    if (!layout.modulesFromBinDir.isEmpty()) {
        const QString installed = QDir::cleanPath(
            exe + QLatin1Char('/') + layout.modulesFromBinDir + QLatin1Char('/') + fileName);
        if (QFileInfo(installed).isFile()) return installed;
    }
    // The build writes every module into one folder of its tree.
    const QString built = clean(layout.binaryDir);
    if (isInside(exe, built)) {
        const QString path = built + QStringLiteral("/modules/") + fileName;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

}  // namespace zarvo

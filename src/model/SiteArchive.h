#pragma once

#include "common/TrText.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zarvo {

// A whole site in one zip archive (docs/site-archive.md): the table in the JSON table format
// with the parameters, the built voice files of the configuration file's voice folder, and every
// voice piece its rows name, each content once under its SHA-256, with the manifest that lists
// every entry's size and SHA-256, the program version and which original path holds which
// content.
struct SiteArchive {
    QString program;   // the version of the program that wrote it
    QByteArray table;  // the JSON table file
    // The built voice files by their place in the voice folder, "VAVOR_01/001.mp3".
    std::map<QString, QByteArray> voices;
    // The voice pieces by the SHA-256 of their content (64 lower-case hexadecimal digits).
    std::map<QString, QByteArray> pieces;
    // Each voice path the rows name, with the SHA-256 of its content, in the order they were met.
    std::vector<std::pair<QString, QString>> sources;
};

// The folder of the program folder that holds the voice pieces of each unpacked site, one
// folder per configuration file: pieces/<name>/.
inline const QString kSitePiecesFolder = QStringLiteral("pieces");

// The limits of what a site archive may hold; an archive beyond them is refused unread.
inline constexpr qint64 kSiteArchiveEntryLimit = 200000;
inline constexpr qint64 kSiteArchiveEntrySizeLimit = 64 * 1024 * 1024;
inline constexpr qint64 kSiteArchiveTotalSizeLimit = qint64(1) << 30;
struct SiteArchiveLimits {
    qint64 entries = kSiteArchiveEntryLimit;
    qint64 entrySize = kSiteArchiveEntrySizeLimit;  // each entry, unpacked
    qint64 totalSize = kSiteArchiveTotalSizeLimit;  // all entries together, unpacked
};

// The archive's bytes; an empty array, with the reason in *error, when libzip failed.
QByteArray encodeSiteArchive(const SiteArchive& archive, QString* error);

// Reads an archive written by encodeSiteArchive. Everything is checked before a byte is used:
// only the entries this program writes (no path out of its folder, no absolute path, no link and
// nothing but regular files), the limits on the entry count and on each declared size and their
// sum (a read never goes past the declared size), the manifest's format, and every entry
// against the manifest's size and SHA-256. Nothing, with the reason in *error (a text to show),
// when anything is wrong.
std::optional<SiteArchive> decodeSiteArchive(const QByteArray& bytes, QString* error,
                                             const SiteArchiveLimits& limits = {});

// The SHA-256 of bytes in lower-case hexadecimal.
QString sha256Hex(const QByteArray& bytes);

// Whether path is the place of a built voice file in a voice folder: "VAVOR_" and digits, a
// slash, digits and ".mp3".
bool isVoiceFilePlace(const QString& path);

// The file names the voice pieces take in one folder when a site is unpacked, for each source
// path of archive.sources in order: the source's own file name, the same name for the same
// content, and for another content under a name already taken "name(2).mp3", "name(3).mp3", ...
// A name that is not one plain path component takes the content's SHA-256 instead.
std::vector<QString> pieceFileNames(const std::vector<std::pair<QString, QString>>& sources);

inline constexpr TrText kSiteArchiveFilter{
    "SiteArchive", QT_TRANSLATE_NOOP("SiteArchive", "配置包(*.zip);;所有文件(*)")};

}  // namespace zarvo

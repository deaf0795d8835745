/*
 * Packs a site (its table, voice files and source pieces) into a zip held in memory and unpacks it
 * again. The writer adds a manifest with the size and SHA-256 of each other entry; the reader
 * rebuilds the site only when entries and manifest agree in both directions. Reading goes from
 * cheap to costly: the entry count, then names, kinds and declared sizes from the directory, then
 * the contents, then the manifest. Both directions report failure through the error text, which
 * has to point to a string, and return an empty result.
 */
#include "model/SiteArchive.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <sys/stat.h>

#include <memory>

namespace zarvo {

namespace {

const QString kManifestEntry = QStringLiteral("manifest.json");
const QString kTableEntry = QStringLiteral("table.json");
const QString kVoicesPrefix = QStringLiteral("voices/");
const QString kPiecesPrefix = QStringLiteral("pieces/");
const QString kManifestFormat = QStringLiteral("zarvo-site");
constexpr int kManifestVersion = 1;
// Every entry carries this time, so the same site always gives the same bytes.
constexpr time_t kEntryTime = 315532800;  // 1980-01-01, the first time a zip entry can hold

// Lower case only, the form sha256Hex gives, so that hashes can be compared as plain text.
bool isSha256Hex(const QString& text) {
    static const QRegularExpression hex(QRegularExpression::anchoredPattern("[0-9a-f]{64}"));
    return hex.match(text).hasMatch();
}

// Whether the entry name stays inside the archive's folder when unpacked.
bool staysInside(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return false;
    // Whole parts are compared: "voices/../x" is refused, while a name like "a..b" passes this
    // test.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..") || part == QLatin1String(".")) return false;
    }
    // A colon in second place would be a Windows drive, as in "C:x".
    return !(name.size() >= 2 && name[1] == QLatin1Char(':'));
}

// The complete list of what an archive may hold. The writer's entry names have to fit it, or the
// reader refuses the archive.
bool isKnownEntry(const QString& name) {
    if (name == kManifestEntry || name == kTableEntry) return true;
    if (name.startsWith(kVoicesPrefix)) return isVoiceFilePlace(name.mid(kVoicesPrefix.size()));
    if (name.startsWith(kPiecesPrefix)) return isSha256Hex(name.mid(kPiecesPrefix.size()));
    return false;
}

struct ZipDeleter {
    // Closes without writing anything back, and also releases the source the archive was opened
    // from, so each early return of the reader cleans up.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDeleter>;

QString zipErrorText(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// The size is stored as a double because JSON numbers are read back as such; whole numbers are
// exact up to 2^53.
QJsonObject fileEntry(const QString& path, const QByteArray& bytes) {
    return {{QStringLiteral("path"), path},
            {QStringLiteral("size"), double(bytes.size())},
            {QStringLiteral("sha256"), sha256Hex(bytes)}};
}

}  // namespace

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Exactly one folder and one file, such as VAVOR_00/001.mp3. The digits-only pattern leaves no
// room for further separators or dots.
bool isVoiceFilePlace(const QString& path) {
    static const QRegularExpression place(
        QRegularExpression::anchoredPattern("VAVOR_[0-9]{2,7}/[0-9]{1,9}\\.mp3"));
    return place.match(path).hasMatch();
}

std::vector<QString> pieceFileNames(const std::vector<std::pair<QString, QString>>& sources) {
    std::vector<QString> names;
    QHash<QString, QString> contentOf;  // file name given -> sha256
    for (const auto& [path, sha] : sources) {
        // Backslashes become slashes first, so that a Windows path also yields its last part on a
        // system where a backslash is an ordinary character.
        QString name =
            QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // A path ending in a slash has no file name, and a leading dot would give a hidden file or
        // "..". These and overlong names are replaced by the hash, which is unique to the content.
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QChar(0)) ||
            name.toUtf8().size() > 200)
            name = sha + QStringLiteral(".mp3");
        const QFileInfo info(name);
        // The number goes before the last suffix: a.b.mp3 becomes a.b(2).mp3.
        const QString stem = info.completeBaseName();
        const QString suffix =
            info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        QString candidate = name;
        // Ends at a name that is still free or was already given to the same content.
        for (int n = 2; contentOf.contains(candidate) && contentOf.value(candidate) != sha; ++n)
            candidate = stem + QStringLiteral("(%1)").arg(n) + suffix;
        contentOf.insert(candidate, sha);
        names.push_back(candidate);
    }
    return names;
}

QByteArray encodeSiteArchive(const SiteArchive& archive, QString* error) {
    QJsonArray files;
    files.append(fileEntry(kTableEntry, archive.table));
    // Pointers, not copies: libzip reads the bytes only in zip_close, so the archive's arrays and
    // the manifest below have to stay unchanged until then.
    std::vector<std::pair<QString, const QByteArray*>> entries{{kTableEntry, &archive.table}};
    for (const auto& [place, bytes] : archive.voices) {
        files.append(fileEntry(kVoicesPrefix + place, bytes));
        entries.emplace_back(kVoicesPrefix + place, &bytes);
    }
    for (const auto& [sha, bytes] : archive.pieces) {
        files.append(fileEntry(kPiecesPrefix + sha, bytes));
        entries.emplace_back(kPiecesPrefix + sha, &bytes);
    }
    QJsonArray sources;
    for (const auto& [path, sha] : archive.sources)
        sources.append(
            QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("sha256"), sha}});
    const QByteArray manifest =
        QJsonDocument(QJsonObject{{QStringLiteral("format"), kManifestFormat},
                                  {QStringLiteral("version"), kManifestVersion},
                                  {QStringLiteral("program"), archive.program},
                                  {QStringLiteral("files"), files},
                                  {QStringLiteral("sources"), sources}})
            .toJson(QJsonDocument::Indented);
    // Added after the file list is complete, so the manifest does not list itself; it could not
    // contain its own hash. It still becomes the first entry of the zip.
    entries.insert(entries.begin(), {kManifestEntry, &manifest});

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (buffer == nullptr) {
        *error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return {};
    }
    // A second reference, because closing or discarding the zip drops the one it took over.
    // Without it the buffer would be gone before the finished bytes are read out below.
    zip_source_keep(buffer);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (za == nullptr) {
        *error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(buffer);
        return {};
    }
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes with their owner; libzip neither copies nor frees them.
        zip_source_t* s = zip_source_buffer(za, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index =
            s == nullptr ? -1 : zip_file_add(za, utf8.constData(), s, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only on success, so after a failure it is released
        // here.
        if (index < 0) {
            if (s != nullptr) zip_source_free(s);
            ok = false;
            break;
        }
        const auto i = zip_uint64_t(index);
        // MP3 audio does not shrink: stored as it is.
        const bool compress = name.endsWith(QLatin1String(".json"));
        // The Unix mode sits in the upper 16 bits of the attributes: a regular file, readable by
        // all and writable by its owner. The reader shifts it down again to tell files from links.
        ok = zip_set_file_compression(za, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0 &&
             zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX,
                                              zip_uint32_t(S_IFREG | 0644) << 16) == 0 &&
             zip_file_set_mtime(za, i, kEntryTime, 0) == 0;
        if (!ok) break;
    }
    // After an earlier failure zip_close is not reached. A failed zip_close leaves the handle
    // alive, so its error text can be read and it must be discarded; after a successful one the
    // handle is gone and must not be touched.
    if (!ok || zip_close(za) != 0) {
        *error = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    zip_stat_t st;
    // The buffer now holds the finished zip; it is opened as a source and copied out in one read.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(qsizetype(st.size));
        const zip_int64_t n = zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
        // A short read counts as failure. An empty array is the sign of it to the caller, as a
        // finished archive always has some bytes.
        if (n != zip_int64_t(st.size)) out.clear();
    }
    if (out.isEmpty()) *error = zipErrorText(zip_source_error(buffer));
    zip_source_free(buffer);
    return out;
}

std::optional<SiteArchive> decodeSiteArchive(const QByteArray& bytes, QString* error,
                                             const SiteArchiveLimits& limits) {
    // Returns std::nullopt itself, so that a refusal is one return statement that converts to the
    // function's result type.
    auto refuse = [&](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    // libzip takes no bytes at all for an empty archive.
    if (bytes.isEmpty())
        return refuse(QCoreApplication::translate("SiteArchive", "配置包已损坏，无法读取：%1")
                          .arg(QCoreApplication::translate("SiteArchive", "文件是空的")));
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
    // ZIP_CHECKCONS adds libzip's stricter consistency checks on opening. The source refers to the
    // caller's bytes without copying them, so they have to outlive the handle.
    ZipPtr za(source == nullptr ? nullptr
                                : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one the handle owns
        // it.
        if (source != nullptr) zip_source_free(source);
        const QString cause = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return refuse(
            QCoreApplication::translate("SiteArchive", "配置包已损坏，无法读取：%1").arg(cause));
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0 || count > limits.entries)
        return refuse(QCoreApplication::translate(
                          "SiteArchive", "配置包中的条目太多（%1 个，最多 %2 个），拒绝打开。")
                          .arg(count)
                          .arg(limits.entries));

    // The central directory first: names, kinds and declared sizes, before anything is read.
    std::map<QString, zip_uint64_t> indexOf;
    // Sum of the declared unpacked sizes, checked after each entry.
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return refuse(QCoreApplication::translate("SiteArchive", "配置包已损坏，无法读取：%1")
                              .arg(QString::fromLocal8Bit(zip_strerror(za.get()))));
        const QString name = QString::fromUtf8(st.name);
        // Such a name would fail isKnownEntry as well; testing it first gives the more exact
        // message.
        if (!staysInside(name))
            return refuse(QCoreApplication::translate(
                              "SiteArchive", "配置包中的条目“%1”指向配置包以外的位置，拒绝打开。")
                              .arg(name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za.get(), zip_uint64_t(i), 0, &system, &attributes) !=
            0)
            return refuse(QCoreApplication::translate("SiteArchive", "配置包已损坏，无法读取：%1")
                              .arg(QString::fromLocal8Bit(zip_strerror(za.get()))));
        const mode_t mode = mode_t(attributes >> 16);
        // The mode means something only for entries made on Unix. A type of 0 says nothing about
        // the kind and is let through; a symbolic link or a directory is refused.
        if (system == ZIP_OPSYS_UNIX && (mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG)
            return refuse(QCoreApplication::translate(
                              "SiteArchive", "配置包中的条目“%1”是链接或特殊文件，拒绝打开。")
                              .arg(name));
        if (!isKnownEntry(name))
            return refuse(
                QCoreApplication::translate("SiteArchive", "配置包中有不认识的条目“%1”，拒绝打开。")
                    .arg(name));
        // The map below holds one index per name, so a second entry would otherwise go unnoticed,
        // and which of the two counts would depend on the reader.
        if (indexOf.count(name) != 0)
            return refuse(QCoreApplication::translate(
                              "SiteArchive", "配置包中的条目“%1”出现了不止一次，拒绝打开。")
                              .arg(name));
        // Compared unsigned and before the cast below: a declared size of 2^63 or more would turn
        // negative there and lower the total.
        if (st.size > zip_uint64_t(limits.entrySize))
            return refuse(QCoreApplication::translate(
                              "SiteArchive", "配置包中的条目“%1”太大（%2 字节），拒绝打开。")
                              .arg(name)
                              .arg(st.size));
        total += qint64(st.size);
        if (total > limits.totalSize)
            return refuse(
                QCoreApplication::translate("SiteArchive", "配置包解压后超过 %1 字节，拒绝打开。")
                    .arg(limits.totalSize));
        indexOf.emplace(name, zip_uint64_t(i));
    }

    // Each entry read up to its declared size, and not a byte further.
    std::map<QString, QByteArray> content;
    // In order of name, not of position in the zip.
    for (const auto& [name, index] : indexOf) {
        zip_stat_t st;
        zip_stat_index(za.get(), index, 0, &st);
        zip_file_t* f = zip_fopen_index(za.get(), index, 0);
        if (f == nullptr)
            return refuse(
                QCoreApplication::translate("SiteArchive", "配置包中的条目“%1”无法读取：%2")
                    .arg(name, QString::fromLocal8Bit(zip_strerror(za.get()))));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_int64_t got = 0;
        // zip_fread may deliver less than asked, so it is repeated; 0 means the data ended early
        // and a negative value an error, and both leave got short.
        while (got < zip_int64_t(st.size)) {
            const zip_int64_t n = zip_fread(f, data.data() + got, st.size - zip_uint64_t(got));
            if (n <= 0) break;
            got += n;
        }
        char extra = 0;
        // The extra read has to return 0. For an entry declared as 5 bytes, a result of 1 means
        // there is more data than declared. Reading to the end also lets libzip compare the
        // checksum, which shows up as a negative result.
        const bool whole = got == zip_int64_t(st.size) && zip_fread(f, &extra, 1) == 0;
        // Taken before zip_fclose, which frees the handle that holds the error text.
        const QString cause = QString::fromLocal8Bit(zip_file_strerror(f));
        zip_fclose(f);
        if (!whole)
            return refuse(QCoreApplication::translate("SiteArchive", "配置包中的条目“%1”已损坏：%2")
                              .arg(name, cause));
        content.emplace(name, std::move(data));
    }

    const auto manifestIt = content.find(kManifestEntry);
    const QString missing =
        QCoreApplication::translate("SiteArchive", "配置包缺少条目“%1”，拒绝打开。");
    if (manifestIt == content.end()) return refuse(missing.arg(kManifestEntry));
    QJsonParseError parse;
    // A document that is not an object gives an empty one here, which then fails the format test
    // below.
    const QJsonObject manifest = QJsonDocument::fromJson(manifestIt->second, &parse).object();
    const QString badManifest =
        QCoreApplication::translate("SiteArchive", "配置包的清单不是本程序写的格式，拒绝打开。");
    if (parse.error != QJsonParseError::NoError ||
        manifest.value(QStringLiteral("format")).toString() != kManifestFormat ||
        manifest.value(QStringLiteral("version")).toInt() != kManifestVersion ||
        !manifest.value(QStringLiteral("files")).isArray() ||
        !manifest.value(QStringLiteral("sources")).isArray())
        return refuse(badManifest);

    const QString mismatch =
        QCoreApplication::translate("SiteArchive", "配置包中的条目“%1”与清单不符，拒绝打开。");
    // Paths the manifest names. The first loop shows that each listed file is there and matches,
    // the second that no entry is unlisted.
    QSet<QString> listed;
    for (const QJsonValue& v : manifest.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString path = o.value(QStringLiteral("path")).toString();
        // The manifest may not list itself, and a path listed twice could carry two different
        // hashes.
        if (path.isEmpty() || path == kManifestEntry || listed.contains(path))
            return refuse(badManifest);
        listed.insert(path);
        const auto it = content.find(path);
        if (it == content.end()) return refuse(missing.arg(path));
        const QJsonValue size = o.value(QStringLiteral("size"));
        if (!size.isDouble() || size.toDouble() != double(it->second.size()) ||
            o.value(QStringLiteral("sha256")).toString() != sha256Hex(it->second))
            return refuse(mismatch.arg(path));
        // A piece is named by its own hash, and the sources refer to it by that name, so the name
        // has to fit the content as well as the listed hash does.
        if (path.startsWith(kPiecesPrefix) &&
            path.mid(kPiecesPrefix.size()) != sha256Hex(it->second))
            return refuse(mismatch.arg(path));
    }
    for (const auto& [name, data] : content) {
        if (name != kManifestEntry && !listed.contains(name)) return refuse(mismatch.arg(name));
    }
    // Being listed is enough here, since the loop above has already found each listed path among
    // the contents.
    if (!listed.contains(kTableEntry)) return refuse(missing.arg(kTableEntry));

    SiteArchive archive;
    archive.program = manifest.value(QStringLiteral("program")).toString();
    // The prefixes come off again, so voices are keyed by folder and file and pieces by hash, as
    // the writer takes them. The manifest matches no branch and is left out.
    for (auto& [name, data] : content) {
        if (name == kTableEntry)
            archive.table = data;
        else if (name.startsWith(kVoicesPrefix))
            archive.voices.emplace(name.mid(kVoicesPrefix.size()), data);
        else if (name.startsWith(kPiecesPrefix))
            archive.pieces.emplace(name.mid(kPiecesPrefix.size()), data);
    }
    QSet<QString> sourcePaths;
    for (const QJsonValue& v : manifest.value(QStringLiteral("sources")).toArray()) {
        const QString path = v.toObject().value(QStringLiteral("path")).toString();
        const QString sha = v.toObject().value(QStringLiteral("sha256")).toString();
        // A value that is not an object gives an empty path and is refused here too. Two paths may
        // share one hash, but one path may not appear twice.
        if (path.isEmpty() || sourcePaths.contains(path)) return refuse(badManifest);
        // Each source has to lead to a piece that was unpacked, so a caller can look up the
        // content of each one by its hash.
        if (archive.pieces.count(sha) == 0) return refuse(missing.arg(kPiecesPrefix + sha));
        sourcePaths.insert(path);
        archive.sources.emplace_back(path, sha);
    }
    return archive;
}

}  // namespace zarvo

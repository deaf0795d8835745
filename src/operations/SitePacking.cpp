/*
 * Packs one configuration file with its voice files into a single archive, and makes a new
 * configuration file from such an archive. Packing gathers rows, voice pieces and built voice
 * files into a SiteArchive in memory and writes to disk only when they could be read. Unpacking
 * decodes the archive, points the rows' voice slots at the new folder, and passes the rows with an
 * UnpackedFiles to ImportTableContent. UnpackedFiles holds the disk side: stage writes into a
 * hidden folder under a ChangeJournal, markCommit ties that journal to the store, and a successful
 * place or a discard ends it.
 */
#include "operations/SitePacking.h"

#include "BuildConfig.h"
#include "common/RegularFile.h"
#include "common/WriteFailure.h"
#include "model/ConfigNames.h"
#include "model/ParameterProfile.h"
#include "model/SiteArchive.h"
#include "model/TableJson.h"
#include "operations/ChangeJournal.h"
#include "operations/ConfigFileManagement.h"
#include "operations/SaveDialog.h"
#include "operations/TableWork.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

namespace zarvo {

namespace {

QString unpackFailedTitle() {
    return QCoreApplication::translate("SitePacking", "打开配置包失败");
}

// The voice paths of a row: the notice voice, then voices 1..8.
QStringList slotPaths(const RelationRow& r) {
    QStringList paths{r.noticeVoice};
    for (const QString& v : r.voices) paths << v;
    return paths;
}

// nullopt stands for a file that cannot be opened as well as for one above limit; a file of
// exactly limit bytes still passes. The size is checked before reading, so an oversized file is
// not loaded into memory.
std::optional<QByteArray> readWhole(const QString& path, qint64 limit) {
    RegularFile f;
    if (f.open(path) != RegularFile::Status::Ok || f.size() > limit) return std::nullopt;
    return f.readRest();
}

// The voice pieces and the voice folder of an unpacked site, written into a hidden folder of
// the program folder and renamed into place after the rows' commit.
class UnpackedFiles : public ImportedFiles {
public:
    // Only references to archive and pieceNames are kept, so both must outlive this object.
    // pieceNames runs parallel to archive.sources: entry i is the file name for source i.
    UnpackedFiles(const SiteArchive& archive, const std::vector<QString>& pieceNames,
                  const QString& name)
        : m_archive(archive), m_pieceNames(pieceNames), m_name(name) {}

    bool stage(Workspace& ws) override {
        const QString pieces = unpackedPiecesFolder(ws.programFolder, m_name);
        const QString voices = ws.programFolder + m_name;
        for (const QString& folder : {pieces, voices}) {
            // exists() follows links and is false for a link whose target is gone, so isSymLink is
            // asked too; otherwise such a link would go unnoticed and still occupy the name.
            if (!QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink()) continue;
            ws.prompter.show(QCoreApplication::translate("ConfigFileManagement",
                                                         "文件夹 %1 已存在，请换一个名称！")
                                 .arg(folder),
                             kAppTitle, MsgIcon::Error);
            return false;
        }
        // A free hidden name, made again only once the journal names it: a kill in between
        // leaves no folder that no journal knows.
        QTemporaryDir aside(ws.programFolder + QStringLiteral(".unpack-XXXXXX"));
        QString cause;
        if (aside.isValid()) {
            m_aside = aside.path();
            aside.remove();
            // Without this the QTemporaryDir would delete the path again at the end of stage, and
            // with it the files staged there.
            aside.setAutoRemove(false);
            m_journal = ChangeJournal::start(
                ws.programFolder, {ChangeJournal::Kind::Unpack, m_name, QString(), m_aside, true},
                &cause);
        } else {
            cause = aside.errorString();
        }
        if (!m_journal) {
            // m_aside is empty when no hidden folder could be made. The check matters because QDir
            // of an empty path is the current directory, which would then be deleted recursively.
            if (!m_aside.isEmpty()) QDir(m_aside).removeRecursively();
            ws.prompter.show(
                QCoreApplication::translate("ConfigFileManagement", "无法记录对配置文件的修改：%1")
                    .arg(cause),
                kAppTitle, MsgIcon::Error);
            return false;
        }
        ChangeJournal::step("journal");
        QString failedPath;
        if (!writeAside(&failedPath, &cause)) {
            discard(ws);
            ws.prompter.show(
                QCoreApplication::translate("SitePacking", "配置包中的文件无法写入 %1：%2")
                    .arg(failedPath, cause),
                unpackFailedTitle(), MsgIcon::Error);
            return false;
        }
        ChangeJournal::step("staged");
        return true;
    }

    // m_journal is dereferenced unchecked here, in unmark and in place, so these are valid only
    // between a stage that returned true and the place or discard that resets the journal.
    bool markCommit(Workspace& ws) override { return m_journal->markCommit(ws.store); }
    bool unmark(Workspace& ws) override { return m_journal->unmark(ws.store); }

    bool place(Workspace& ws) override {
        if (placeUnpackedFolders(ws.programFolder, m_name, m_aside)) {
            m_journal->finish(ws.store);
            m_journal.reset();
            return true;
        }
        // Back aside whatever was moved, for discard to delete with the rest.
        const QString pieces = unpackedPiecesFolder(ws.programFolder, m_name);
        // A missing aside folder means that it was already moved, so only that one is renamed
        // back: if pieces went into place and voices did not, pieces returns and voices, still
        // aside, is left alone.
        if (!QFileInfo::exists(m_aside + QStringLiteral("/pieces")))
            QDir().rename(pieces, m_aside + QStringLiteral("/pieces"));
        if (!QFileInfo::exists(m_aside + QStringLiteral("/voices")))
            QDir().rename(ws.programFolder + m_name, m_aside + QStringLiteral("/voices"));
        ws.prompter.show(
            QCoreApplication::translate("SitePacking", "配置包中的文件无法放到 %1。").arg(pieces),
            unpackFailedTitle(), MsgIcon::Error);
        return false;
    }

    void discard(Workspace&) override {
        // The folder goes before the journal that names it: after a kill between the two, the
        // journal is still there to point the next start at the remains.
        if (!m_aside.isEmpty()) QDir(m_aside).removeRecursively();
        if (m_journal) m_journal->drop();
        m_journal.reset();
    }

private:
    // Pieces go flat into pieces/, voices into subfolders of voices/. The first failure ends the
    // work and leaves what was written for the caller to discard, with failedPath naming the place
    // it stopped at.
    bool writeAside(QString* failedPath, QString* cause) {
        const QString pieces = m_aside + QStringLiteral("/pieces/");
        const QString voices = m_aside + QStringLiteral("/voices/");
        if (!QDir().mkpath(pieces) || !QDir().mkpath(voices)) {
            *failedPath = m_aside;
            *cause = writeFailureCause(m_aside, errno);
            return false;
        }
        QSet<QString> written;
        for (size_t i = 0; i < m_archive.sources.size(); ++i) {
            const QString& fileName = m_pieceNames[i];
            // Pieces of different content get different names, so a repeated name means the same
            // bytes, and one write serves each source that uses it.
            if (written.contains(fileName)) continue;
            written.insert(fileName);
            *failedPath = pieces + fileName;
            const QByteArray& bytes = m_archive.pieces.at(m_archive.sources[i].second);
            if (!writeWholeFile(*failedPath, bytes, cause)) return false;
            ChangeJournal::step("piece");
        }
        for (const auto& [place, bytes] : m_archive.voices) {
            *failedPath = voices + place;
            // place is subfolder/file, as PackSite builds it, and the file can be created only
            // once its subfolder exists.
            if (!QDir().mkpath(QFileInfo(*failedPath).path())) {
                *cause = writeFailureCause(*failedPath, errno);
                return false;
            }
            if (!writeWholeFile(*failedPath, bytes, cause)) return false;
        }
        return true;
    }

    const SiteArchive& m_archive;
    const std::vector<QString>& m_pieceNames;
    const QString m_name;
    QString m_aside;
    std::unique_ptr<ChangeJournal> m_journal;
};

}  // namespace

bool PackSite(Workspace& ws, const QString& name, const QString& path) {
    // An empty path returns false without a message; this is how a cancelled save dialog ends.
    if (path.isEmpty() || !requireConfigFile(ws, name)) return false;
    const std::vector<RelationRow> rows = ws.store.SelectFileRows(name);
    SiteArchive archive;
    archive.program = QString::fromLatin1(build::kVersion);
    archive.table = encodeTableJson(rows, ParameterProfile::read(ws.settings, QTime()));

    QStringList unreadable;
    QSet<QString> seen;
    for (const RelationRow& r : rows) {
        for (const QString& slot : slotPaths(r)) {
            // A path used in many slots is read once, and an unreadable one is reported once.
            if (slot.isEmpty() || seen.contains(slot)) continue;
            seen.insert(slot);
            const std::optional<QByteArray> bytes = readWhole(slot, kSiteArchiveEntrySizeLimit);
            if (!bytes) {
                unreadable << slot;
                continue;
            }
            const QString sha = sha256Hex(*bytes);
            // Pieces are keyed by the hash of their content, while sources keep the path: a.mp3
            // and b.mp3 with equal bytes give one entry in pieces and two in sources, both with
            // the same sha.
            archive.pieces.emplace(sha, *bytes);
            archive.sources.emplace_back(slot, sha);
        }
    }
    if (!unreadable.isEmpty()) {
        ws.prompter.show(QCoreApplication::translate(
                             "SitePacking", "以下语音文件不存在或无法读取，配置包没有写入：\n%1")
                             .arg(unreadable.join(QLatin1Char('\n'))),
                         kAppTitle, MsgIcon::Error);
        return false;
    }

    const QDir voiceFolder(ws.programFolder + name);
    // A reserved name skips the voice folder, so its archive carries no built voice files.
    if (!isReservedConfigName(name)) {
        // NoSymLinks, here and for the files below, keeps linked folders and files out of the
        // archive.
        for (const QString& sub :
             voiceFolder.entryList({QStringLiteral("VAVOR_*")}, QDir::Dirs | QDir::NoSymLinks)) {
            const QDir folder(voiceFolder.filePath(sub));
            for (const QString& file :
                 folder.entryList({QStringLiteral("*.mp3")}, QDir::Files | QDir::NoSymLinks)) {
                const QString place = sub + QLatin1Char('/') + file;
                // A name can match both wildcards and still not be a valid place; such a file is
                // left out without a message.
                if (!isVoiceFilePlace(place)) continue;
                const std::optional<QByteArray> bytes =
                    readWhole(folder.filePath(file), kSiteArchiveEntrySizeLimit);
                if (!bytes) {
                    ws.prompter.show(QCoreApplication::translate(
                                         "SitePacking", "语音文件 %1 无法读取，配置包没有写入。")
                                         .arg(folder.filePath(file)),
                                     kAppTitle, MsgIcon::Error);
                    return false;
                }
                archive.voices.emplace(place, *bytes);
            }
        }
    }

    QString error;
    const QByteArray bytes = encodeSiteArchive(archive, &error);
    if (bytes.isEmpty()) {
        ws.prompter.show(
            QCoreApplication::translate("SitePacking", "配置包无法生成：%1").arg(error), kAppTitle,
            MsgIcon::Error);
        return false;
    }
    if (!writeFileAsWork(ws, TransferStatus::Kind::TableExport, path, bytes,
                         QCoreApplication::translate("SitePacking", "配置包写入失败：%1（%2）")))
        return false;
    ws.prompter.show(QCoreApplication::translate("SitePacking", "配置包已写入 %1").arg(path),
                     kAppTitle);
    return true;
}

bool UnpackSite(Workspace& ws, const QString& path, const QString& name,
                const ImportOptions& options, ImportOutcome* outcome) {
    // Set first, so that each early return below reports Refused.
    if (outcome != nullptr) *outcome = ImportOutcome::Refused;
    const QString unsafe = unsafeConfigNameMessage(name);
    if (!unsafe.isEmpty()) {
        ws.prompter.show(unsafe, kAppTitle, MsgIcon::Error);
        return false;
    }
    const std::optional<QByteArray> bytes = readWhole(path, kSiteArchiveTotalSizeLimit);
    if (!bytes) {
        ws.prompter.show(
            QCoreApplication::translate("SitePacking", "配置包 %1 不存在、无法读取或太大。")
                .arg(path),
            unpackFailedTitle(), MsgIcon::Error);
        return false;
    }
    QString error;
    const std::optional<SiteArchive> archive = decodeSiteArchive(*bytes, &error);
    if (!archive) {
        ws.prompter.show(error, unpackFailedTitle(), MsgIcon::Error);
        return false;
    }

    TableFileContent content = decodeTableFile(TableFileFormat::Json, archive->table);
    const std::vector<QString> pieceNames = pieceFileNames(archive->sources);
    // A table with problems skips the rewriting and is still handed to ImportTableContent, its
    // problems included.
    if (content.ok()) {
        const QString folder = unpackedPiecesFolder(ws.programFolder, name) + QLatin1Char('/');
        // Maps the path recorded at packing to the new one: for name Hall, source D:/v/a.mp3 with
        // piece name a.mp3 becomes pieces/Hall/a.mp3 in the program folder.
        QHash<QString, QString> newPath;
        for (size_t i = 0; i < archive->sources.size(); ++i)
            newPath.insert(archive->sources[i].first, folder + pieceNames[i]);
        // Changes slot in place. A path the archive lacks is kept and becomes a problem entry
        // instead, so content.problems can grow after the ok() check above, with one entry for
        // each such slot.
        auto rewrite = [&](QString& slot, int line) {
            if (slot.isEmpty()) return;
            const auto it = newPath.constFind(slot);
            if (it == newPath.constEnd()) {
                content.problems.push_back(
                    {line, QCoreApplication::translate(
                               "SitePacking", "语音文件 %1 不在配置包中，配置包与清单不符。")
                               .arg(slot)});
                return;
            }
            slot = *it;
        };
        for (size_t i = 0; i < content.rows.size(); ++i) {
            // A row without a recorded line number gets 0.
            const int line = i < content.rowLines.size() ? content.rowLines[i] : 0;
            RelationRow& r = content.rows[i];
            rewrite(r.noticeVoice, line);
            for (QString& v : r.voices) rewrite(v, line);
        }
    }
    ImportOptions unpackOptions = options;
    unpackOptions.buildVoices = false;  // the built voice files come with the archive
    UnpackedFiles files(*archive, pieceNames, name);
    return ImportTableContent(ws, std::move(content), name, unpackOptions, outcome, &files);
}

bool PackCurrentSite(Workspace& ws) {
    // Checked before the dialog, so no path is asked for when there is nothing to pack.
    if (ws.currentName().isEmpty()) {
        ws.prompter.show(
            QCoreApplication::translate("SitePacking", "请先新建或打开一个配置文件再打包！"),
            kAppTitle);
        return false;
    }
    const QString zip = QStringLiteral("zip");
    const QString path = AskSavePath(ws, SavedKind::SiteArchive, kSiteArchiveFilter, zip,
                                     CurrentFileNameWith(ws, zip));
    return PackSite(ws, ws.currentName(), path);
}

QString AskSiteArchivePath(Workspace& ws) {
    return ws.files.openFile(kSiteArchiveFilter, QStringLiteral("zip"));
}

std::optional<ImportOptions> AskUnpackOptions(Workspace& ws) {
    const MsgResult r = ws.prompter.show(kParametersQuestion, kAppTitle, MsgIcon::Information,
                                         MsgButtons::YesNoCancel);
    if (r == MsgResult::Cancel) return std::nullopt;
    ImportOptions options;
    // Any answer but Yes leaves the profile's parameters alone; Cancel has returned above.
    options.withParameters = r == MsgResult::Yes;
    return options;
}

}  // namespace zarvo

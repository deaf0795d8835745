#include "model/VoiceFileBuilder.h"

#include "common/RegularFile.h"
#include "common/TrText.h"
#include "common/WriteFailure.h"
#include "model/ConfigNames.h"
#include "model/Mp3Length.h"
#include "model/VoiceSlots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <unistd.h>
#include <climits>
#include <vector>

namespace zarvo {

namespace {

constexpr qint64 kBlockSize = 1 << 20;
// Room kept for the voice file name ("000.mp3") and QSaveFile's temporary suffix.
constexpr qint64 kFileNameReserve = 32;

constexpr TrText kWarnTitle{"VoiceFileBuilder", QT_TRANSLATE_NOOP("VoiceFileBuilder", "警告")};

// NAME_MAX of the file system holding path (or of its nearest existing ancestor).
long nameMaxFor(const QString& path) {
    QFileInfo fi(path);
    QString probe = fi.absoluteFilePath();
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString up = QFileInfo(probe).path();
        if (up == probe) break;
        probe = up;
    }
    const long v = ::pathconf(QFile::encodeName(probe).constData(), _PC_NAME_MAX);
    return v > 0 ? v : 255;
}

QString tooLongMessage(const QString& path) {
    return QCoreApplication::translate("VoiceFileBuilder", "语音目录路径过长，无法创建：") + path;
}

}  // namespace

QString voiceFolderName(int k) {
    return QStringLiteral("VAVOR_%1").arg(k / 1000, 2, 10, QLatin1Char('0'));
}

QString voiceFileName(int k) {
    return QStringLiteral("%1.mp3").arg(k % 1000, 3, 10, QLatin1Char('0'));
}

QString notMp3SlotMessage(const QStringList& slotPathsInWriteOrder, QSet<QString>* mp3Files) {
    const std::array<int, VoiceSlots::kCount> slotIndexes = VoiceSlots::writeOrderIndexes();
    for (qsizetype i = 0; i < slotPathsInWriteOrder.size() && i < VoiceSlots::kCount; ++i) {
        const QString& path = slotPathsInWriteOrder[i];
        if (path.isEmpty() || (mp3Files && mp3Files->contains(path))) continue;
        // Only a regular file is opened: a FIFO would block the read.
        if (!QFileInfo(path).isFile()) continue;
        if (findMp3Frame(path) != Mp3Frames::None) {
            if (mp3Files) mp3Files->insert(path);
            continue;
        }
        return QCoreApplication::translate("VoiceFileBuilder",
                                           "%1的文件%2不是MP3文件（其中没有MPEG音频帧），"
                                           "未存储任何数据！")
            .arg(VoiceSlots::shownLabel(slotIndexes[static_cast<size_t>(i)]), path);
    }
    return {};
}

QString voiceFileNameError(const QString& name) {
    // [0-9], not \\d: the digits of other scripts are no file names the host knows.
    static const QRegularExpression kVoiceFile(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3}\\.mp3")));
    if (kVoiceFile.match(name).hasMatch()) return {};
    return QCoreApplication::translate("VoiceFileBuilder", "语音文件名称不正确：") + name;
}

VoiceFolderResult MakeVoiceFolder(const QString& configFolder, const QString& voiceFolderName) {
    VoiceFolderResult r;
    if (voiceFolderName.isEmpty() || !isSinglePathComponent(voiceFolderName)) {
        r.error = QCoreApplication::translate("VoiceFileBuilder", "语音目录名称不正确：") +
                  voiceFolderName;
        return r;
    }
    QString base = configFolder;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString folder = base + voiceFolderName + QLatin1Char('/');

    const QByteArray encoded = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    if (encoded.size() + kFileNameReserve >= PATH_MAX) {
        r.error = tooLongMessage(folder);
        return r;
    }
    const long nameMax = nameMaxFor(folder);
    for (const QByteArray& part : encoded.split('/')) {
        if (part.size() > nameMax) {
            r.error = tooLongMessage(folder);
            return r;
        }
    }
    if (!QDir().mkpath(folder)) {
        r.error = QCoreApplication::translate("VoiceFileBuilder", "无法创建语音目录：") + folder;
        return r;
    }
    r.ok = true;
    r.folder = folder;
    return r;
}

namespace {

void addNotice(VoiceBuildResult& r, const QString& text) {
    r.error = text;
    r.notices.push_back({text, kWarnTitle, MsgIcon::Error});
}

VoiceBuildResult writeFailure(VoiceBuildResult r, const QString& outputPath,
                              const QString& qtReason) {
    r.ok = false;
    r.wroteFile = false;
    r.writeFailed = true;
    r.pending.reset();
    addNotice(r, QCoreApplication::translate("VoiceFileBuilder", "语音文件写入失败：") +
                     outputPath + QCoreApplication::translate("VoiceFileBuilder", "（") +
                     writeFailureCause(outputPath, 0, qtReason) +
                     QCoreApplication::translate("VoiceFileBuilder", "）"));
    return r;
}

}  // namespace

std::optional<Notice> CommitVoiceFile(VoiceBuildResult& result, const QString& outputPath) {
    if (!result.pending) return std::nullopt;
    const std::shared_ptr<QSaveFile> file = std::move(result.pending);
    if (!file->commit()) {
        result = writeFailure(result, outputPath, file->errorString());
        return result.notices.back();
    }
    result.wroteFile = true;
    return std::nullopt;
}

VoiceBuildResult BuildVoiceFile(const QString& outputPath, const QStringList& slotPathsInWriteOrder,
                                VoicePlacement placement) {
    VoiceBuildResult r;
    std::vector<QString> paths;
    for (const QString& p : slotPathsInWriteOrder) {
        if (!p.isEmpty()) paths.push_back(p);
    }
    if (paths.empty()) {
        r.ok = true;
        return r;
    }

    // Called while the temporary file still takes its room, so that a full disk shows as full.
    // A short write sets no error, and Qt then says only "Unknown error".
    auto writeFailed = [&](const QString& qtReason) {
        return writeFailure(r, outputPath, qtReason);
    };

    // Left without commit() (every early return), QSaveFile removes its temporary file and the
    // target stays untouched.
    auto file = std::make_shared<QSaveFile>(outputPath);
    QSaveFile& out = *file;
    if (!out.open(QIODevice::WriteOnly)) return writeFailed(out.errorString());

    QByteArray block(kBlockSize, Qt::Uninitialized);
    bool allRead = true;
    int opened = 0;
    for (const QString& path : paths) {
        const QString unreadable =
            QCoreApplication::translate("VoiceFileBuilder",
                                        "语音文件%1不存在或者路径不正确或者正在其他播放器中播放！")
                .arg(path);
        // Only regular files: opening a pipe or a device would block or never end.
        RegularFile in;
        const RegularFile::Status status = in.open(path);
        if (status != RegularFile::Status::Ok) {
            allRead = false;
            addNotice(r, status == RegularFile::Status::NotRegular
                             ? QCoreApplication::translate("VoiceFileBuilder",
                                                           "语音文件%1不是普通文件，不能读取！")
                                   .arg(path)
                             : unreadable);
            continue;
        }
        ++opened;
        const qint64 start = out.pos();
        bool readOk = true;
        if (in.size() > kVoiceSkipBytes) {
            readOk = in.seek(kVoiceSkipBytes);
            // Up to the size the file had when opened; one that ends sooner was cut short.
            while (readOk && in.pos() < in.size()) {
                const qint64 n = in.read(block.data(), block.size());
                if (n <= 0) {
                    readOk = false;
                    break;
                }
                if (out.write(block.constData(), n) != n) {
                    return writeFailed(out.errorString());
                }
            }
        }
        if (!readOk) {
            // A file that breaks off halfway contributes nothing rather than a fragment.
            allRead = false;
            if (!out.resize(start) || !out.seek(start)) {
                return writeFailed(out.errorString());
            }
            addNotice(r, unreadable);
        }
    }

    if (opened == 0) {
        // Nothing could be read: keep what was there rather than replace it by an empty file.
        // The temporary file goes with `out`.
        r.ok = false;
        return r;
    }
    // commit() does not see a failure of the final flush (a full disk after a short write),
    // so flush first and check.
    if (!out.flush()) return writeFailed(out.errorString());
    r.ok = allRead;
    if (placement == VoicePlacement::Later) {
        r.pending = std::move(file);
        return r;
    }
    if (!out.commit()) return writeFailed(out.errorString());
    r.wroteFile = true;
    return r;
}

}  // namespace zarvo

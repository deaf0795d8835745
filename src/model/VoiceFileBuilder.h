#pragma once

#include "common/Notice.h"

#include <optional>

#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace zarvo {

// Each slot file loses this many leading bytes when joined into a voice file.
inline constexpr qint64 kVoiceSkipBytes = 255;

struct VoiceFolderResult {
    bool ok = false;
    QString folder;  // the voice folder, with a trailing '/'
    QString error;   // why the folder is unusable; for the caller to show
};

struct VoiceBuildResult {
    bool ok = false;           // every non-empty slot was joined and the file is in place
    bool wroteFile = false;    // the output file was created or replaced
    bool writeFailed = false;  // the output file could not be written; the old one is kept
    QString error;             // the last problem: the text of the last of notices
    // Every problem in the order met, each "警告" with the error icon, for the caller to show.
    Notices notices;
    // With VoicePlacement::Later: the joined file, written and flushed beside the target but not
    // yet renamed into place (CommitVoiceFile does that; dropping it discards the file).
    std::shared_ptr<QSaveFile> pending;
};

enum class VoicePlacement {
    Now,    // rename the built file into place at once
    Later,  // leave it beside the target until CommitVoiceFile
};

// "VAVOR_%02d" of k / 1000 and "%03d.mp3" of k % 1000.
QString voiceFolderName(int k);
QString voiceFileName(int k);

// Empty when name is a voice file name the host can play: three ASCII digits and ".mp3". Else
// the refusal to show ("语音文件名称不正确：" + name): a name from the store or the host could
// otherwise lead the voice file out of its folder.
QString voiceFileNameError(const QString& name);

// The check of the slot files before a build (write order: notice voice, then voices 1..8;
// empty entries skipped): the refusal of the first regular file that holds no MPEG audio frame
// (findMp3Frame), naming its slot and its path ("语音1的文件...不是MP3文件..."), for the caller to
// show; empty when there is none. A file that cannot be read is left to BuildVoiceFile's warning.
// With mp3Files, a path found there is taken without reading, and each file found to hold a
// frame is added: checks over many rows read each file once.
QString notMp3SlotMessage(const QStringList& slotPathsInWriteOrder,
                          QSet<QString>* mp3Files = nullptr);

// Creates configFolder and configFolder + voiceFolderName when missing. Refuses a voice folder
// name that is not one plain path component, and a folder path that the file system could not
// hold (a component over NAME_MAX bytes, or the path with a voice file name over PATH_MAX).
// Shows nothing: the caller reports result.error.
VoiceFolderResult MakeVoiceFolder(const QString& configFolder, const QString& voiceFolderName);

// Joins the slot files (write order: notice voice, then voices 1..8; empty entries skipped),
// each without its first 255 bytes, into outputPath. Shows nothing: each problem below is one
// of result.notices, for the caller to show in order. The file is built beside the target and
// renamed into place, so an existing voice file is replaced whole or not at all.
//  - A slot file that cannot be opened or read: "语音文件" + path +
//    "不存在或者路径不正确或者正在其他播放器中播放！" ("警告", error icon); one that is not a
//    regular file (a FIFO, a device): "语音文件" + path + "不是普通文件，不能读取！". The others
//    are still joined; each is read up to the size it had when opened. When no slot file can be
//    opened the existing file is left as it was.
//  - A failing write: "语音文件写入失败：" + path + "（" + cause + "）" ("警告", error icon), the
//    cause in words (磁盘已满, 文件系统为只读, ...); the existing file is left as it was.
//    It is the last notice: the build ends there.
//  - All entries empty: nothing is created or changed.
//  - With VoicePlacement::Later the file is left in result.pending, and wroteFile is false
//    until CommitVoiceFile renames it into place.
VoiceBuildResult BuildVoiceFile(const QString& outputPath, const QStringList& slotPathsInWriteOrder,
                                VoicePlacement placement = VoicePlacement::Now);

// Renames a built file left pending into place. On failure the old file is kept, result is
// marked as a failing write, and the returned notice (the failing write's, as BuildVoiceFile
// words it) is for the caller to show. Nothing when the file is in place or nothing was pending.
std::optional<Notice> CommitVoiceFile(VoiceBuildResult& result, const QString& outputPath);

}  // namespace zarvo

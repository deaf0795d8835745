/*
 * Converts a table row to its 32-byte block and back. The first three bytes carry the feature
 * code, and byte 3 selects the layout of the rest: a call, a cancel without texts, or five cancel
 * texts. encode checks each text before putText copies it and returns at the first problem with an
 * error. decode does not validate; it reads texts with textOf, which stops at the padding encode
 * leaves. The byte positions in both methods must stay in step.
 */
#include "protocol/TableRecord.h"

#include "common/GbkText.h"
#include "common/KeyTypes.h"

#include <QCoreApplication>

#include <optional>

namespace zarvo {

namespace {

const QString kFolderPrefix = QStringLiteral("VAVOR_");

constexpr char kFill = static_cast<char>(0xFF);
// The letter F in the folder or file bytes stands for none given.
constexpr char kLetterF = 0x46;

QString refusal(const RelationRow& row, const QString& what) {
    // The two-argument arg fills both places in one pass, so a percent sign and digit in the row's
    // own text are not taken for a place marker.
    return QCoreApplication::translate("TableRecord", "特征码 %1 的%2，无法下发数据！")
        .arg(TableRecord::featureCode(row), what);
}

// Copies `width` bytes of text starting at `from` into block[at...]. The byte just past the
// text reads as 0x00, like the terminator of the text the host format was made for; callers
// refuse texts that would need more than that one byte.
void putText(QByteArray& block, int at, const QByteArray& text, int from, int width) {
    for (int i = 0; i < width; ++i) {
        const int src = from + i;
        block[at + i] = src < text.size() ? text.at(src) : '\0';
    }
}

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Bytes up to the first 0x00 or 0xFF, as GBK text. Neither byte occurs inside GBK text, so
// this drops the 0x00 after a three-byte text and the filler of a short one.
QString textOf(const quint8* bytes, int count) {
    int n = 0;
    while (n < count && bytes[n] != 0x00 && bytes[n] != 0xFF) ++n;
    return gbk::decode(QByteArray(reinterpret_cast<const char*>(bytes), n));
}

}  // namespace

QString TableRecord::featureCode(const RelationRow& row) {
    return row.code + row.key;
}

// The result starts as Refused, so an early return that sets error is a refusal, and only the last
// lines make it a Record. The skip is tested first, so a call without text is skipped even when
// its feature code is malformed.
TableRecord::Encoded TableRecord::encode(const RelationRow& row) {
    Encoded out;
    const bool isCall = row.type == kTypeCall;
    if (isCall && row.name.isEmpty()) {
        out.kind = Kind::Skipped;
        return out;
    }

    const QString code = featureCode(row);
    // toUInt alone would accept a text such as 0x1234, so length and digits are checked here.
    bool hexOk = code.size() == 6;
    for (QChar c : code) hexOk = hexOk && isHexDigit(c);
    if (!hexOk) {
        out.error = QCoreApplication::translate("TableRecord",
                                                "特征码 %1 不是六位十六进制数，无法下发数据！")
                        .arg(code);
        return out;
    }
    const uint feature = code.toUInt(nullptr, 16);

    // Bytes that no branch writes stay 0xFF: 14 to 31 for a call, 4 to 31 for a cancel without
    // texts.
    QByteArray block(kSize, kFill);
    block[0] = static_cast<char>((feature >> 16) & 0xFF);
    block[1] = static_cast<char>((feature >> 8) & 0xFF);
    block[2] = static_cast<char>(feature & 0xFF);

    if (isCall) {
        const auto name = gbk::encode(row.name);
        if (!name) {
            out.error = refusal(
                row, QCoreApplication::translate("TableRecord", "显示内容含有无法下发的字符"));
            return out;
        }
        // Four bytes are copied and putText may supply one 0x00, so three is the minimum. The name
        // abc goes out as 61 62 63 00; anything past the fourth byte is not sent.
        if (name->size() < 3) {
            out.error =
                refusal(row, QCoreApplication::translate("TableRecord", "显示内容\"%1\"少于3个字节")
                                 .arg(row.name));
            return out;
        }
        block[3] = 0;
        putText(block, 4, *name, 0, 4);
        block[8] = row.display == kDisplaySteady ? 0 : 1;

        if (row.folder.isEmpty()) {
            block[9] = block[10] = kLetterF;
        } else {
            const auto folder = gbk::encode(row.folder);
            if (!folder) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "语音目录含有无法下发的字符"));
                return out;
            }
            if (folder->size() < 7) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "语音目录\"%1\"少于7个字符")
                             .arg(row.folder));
                return out;
            }
            // Position 6 is just past kFolderPrefix: VAVOR_12 sends 31 32, and decode puts the
            // prefix back.
            putText(block, 9, *folder, 6, 2);
        }

        if (row.mp3Name.isEmpty()) {
            block[11] = block[12] = block[13] = kLetterF;
        } else {
            const auto file = gbk::encode(row.mp3Name);
            if (!file) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "语音文件含有无法下发的字符"));
                return out;
            }
            if (file->size() < 2) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "语音文件\"%1\"少于2个字符")
                             .arg(row.mp3Name));
                return out;
            }
            // 001.mp3 sends 30 30 31; the extension stays behind and decode adds it again.
            putText(block, 11, *file, 0, 3);
        }
    } else if (row.type == kTypeCancelOwn) {
        block[3] = 1;
    } else {
        block[3] = 2;
        for (int n = 0; n < 5; ++n) {
            const QString& text = row.cancels[static_cast<size_t>(n)];
            // The slot keeps its 0xFF bytes, so later texts do not move up: slot n starts at 4 +
            // 4n, the last one at 20.
            if (text.isEmpty()) continue;
            const auto bytes = gbk::encode(text);
            if (!bytes) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "取消%1含有无法下发的字符")
                             .arg(n + 1));
                return out;
            }
            if (bytes->size() < 3) {
                out.error = refusal(
                    row, QCoreApplication::translate("TableRecord", "取消%1\"%2\"少于3个字节")
                             .arg(n + 1)
                             .arg(text));
                return out;
            }
            putText(block, 4 + 4 * n, *bytes, 0, 4);
        }
    }

    out.kind = Kind::Record;
    out.bytes = block;
    return out;
}

RelationRow TableRecord::decode(const quint8* bytes, const QString& fileName) {
    RelationRow row;
    const QString feature = QString::asprintf("%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    // A1 B2 C3 gives code A1B2C and key 3.
    row.code = feature.left(5);
    row.key = feature.mid(5, 1);
    row.fileName = fileName;

    switch (bytes[3]) {
        case 0:
            row.type = kTypeCall;
            break;
        case 1:
            row.type = kTypeCancelOwn;
            return row;
        default:
            row.type = kTypeCancelOthers;
            break;
    }

    if (row.type == kTypeCancelOthers) {
        for (int n = 0; n < 5; ++n)
            row.cancels[static_cast<size_t>(n)] = textOf(bytes + 4 + 4 * n, 4);
        return row;
    }

    row.name = textOf(bytes + 4, 4);
    // Values other than 0 and 1 leave the display text empty.
    row.display = bytes[8] == 0 ? kDisplaySteady : bytes[8] == 1 ? kDisplayBlinking : QString();
    // One F in either byte is enough to leave the folder empty; the file name below follows the
    // same rule with three bytes.
    if (bytes[9] != kLetterF && bytes[10] != kLetterF)
        row.folder = kFolderPrefix + textOf(bytes + 9, 2);
    if (bytes[11] != kLetterF && bytes[12] != kLetterF && bytes[13] != kLetterF)
        row.mp3Name = textOf(bytes + 11, 3) + QStringLiteral(".mp3");
    return row;
}

}  // namespace zarvo

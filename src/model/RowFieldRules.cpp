/*
 * Turns one table row into a list of readable fault texts, empty when the row passes. The column
 * table drives it: each column carries a rule, and the rule picks the check for that column's
 * text. Checks append to one shared list and do not stop at the first fault, so a row can report
 * several columns at once.
 */
#include "model/RowFieldRules.h"

#include "common/RelationColumns.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace zarvo {

namespace {

// Unicode category Cc: U+0000 to U+001F and U+007F to U+009F, so tab and line feed count too.
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

bool hasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

// A lone surrogate: a text that no file name can hold.
bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high half followed by a low half is a valid pair; stepping over the low half keeps the
        // next round from taking it for a lone one.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// text as a message may quote it: control characters as \xNN, at most 40 characters.
QString quoted(const QString& text) {
    constexpr qsizetype kShown = 40;
    QString out;
    // The limit counts characters of the input; an escaped one takes four in the result, as a line
    // feed becomes \x0a, so the quote can be longer than 40.
    for (qsizetype i = 0; i < text.size() && i < kShown; ++i) {
        const QChar c = text[i];
        if (isControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > kShown) out += QStringLiteral("…");
    return out;
}

void checkShownText(QStringList& faults, const QString& what, const QString& text) {
    if (hasControl(text))
        faults << QCoreApplication::translate("RowFieldRules", "%1\"%2\"含有控制字符")
                      .arg(what, quoted(text));
}

void checkVoicePath(QStringList& faults, const QString& slot, const QString& path) {
    // At most one fault per path. Lone surrogates are ruled out before the length is measured,
    // since they have no UTF-8 form. The length is in bytes: 1366 Chinese characters of three
    // bytes each make 4098 and are too long.
    if (hasControl(path))
        faults << QCoreApplication::translate("RowFieldRules", "%1的路径\"%2\"含有控制字符")
                      .arg(slot, quoted(path));
    else if (hasLoneSurrogate(path))
        faults << QCoreApplication::translate("RowFieldRules",
                                              "%1的路径\"%2\"含有无法用作文件名的字符")
                      .arg(slot, quoted(path));
    else if (path.toUtf8().size() > kVoicePathMaxBytes)
        faults << QCoreApplication::translate("RowFieldRules", "%1的路径超过%2个字节")
                      .arg(slot)
                      .arg(kVoicePathMaxBytes);
}

}  // namespace

QStringList rowFieldFaults(const RelationRow& r) {
    // Anchored, so the whole text has to match: VAVOR_00 passes, VAVOR_0 and VAVOR_00/x do not.
    static const QRegularExpression folderForm(
        QRegularExpression::anchoredPattern(QStringLiteral("VAVOR_[0-9]{2,7}")));
    static const QRegularExpression fileForm(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3}\\.mp3")));
    QStringList faults;
    // By rule, each rule's columns in stored order.
    for (const ColumnRule rule : {ColumnRule::DisplayText, ColumnRule::VoiceFolder,
                                  ColumnRule::VoiceFile, ColumnRule::VoicePath}) {
        for (const RelationColumn& c : kRelationColumns) {
            if (c.rule != rule) continue;
            const QString& text = c.of(r);
            switch (rule) {
                case ColumnRule::DisplayText:
                    // A negative jsonIndex marks the display text itself; the cancel texts count
                    // from 0 and are shown from 1, so index 0 reads 取消1.
                    checkShownText(faults,
                                   c.jsonIndex < 0
                                       ? QCoreApplication::translate("RowFieldRules", "显示内容")
                                       : QCoreApplication::translate("RowFieldRules", "取消%1")
                                             .arg(c.jsonIndex + 1),
                                   text);
                    break;
                case ColumnRule::VoiceFolder:
                    if (!text.isEmpty() && !folderForm.match(text).hasMatch())
                        faults << QCoreApplication::translate(
                                      "RowFieldRules",
                                      "语音目录\"%1\"应为VAVOR_加两位数字，如VAVOR_00")
                                      .arg(quoted(text));
                    break;
                case ColumnRule::VoiceFile:
                    if (!text.isEmpty() && !fileForm.match(text).hasMatch())
                        faults << QCoreApplication::translate(
                                      "RowFieldRules",
                                      "语音文件\"%1\"应为三位数字加.mp3，如001.mp3")
                                      .arg(quoted(text));
                    break;
                // VoicePath, the one rule of the outer list without a case of its own.
                default:
                    checkVoicePath(faults, QString::fromUtf8(c.heading), text);
                    break;
            }
        }
    }
    return faults;
}

}  // namespace zarvo

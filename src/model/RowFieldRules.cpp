#include "model/RowFieldRules.h"

#include "model/VoiceSlots.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace zarvo {

namespace {

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

bool hasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

// A lone surrogate: a text that no file name can hold.
bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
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
    static const QRegularExpression folderForm(
        QRegularExpression::anchoredPattern(QStringLiteral("VAVOR_[0-9]{2,7}")));
    static const QRegularExpression fileForm(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3}\\.mp3")));
    QStringList faults;
    checkShownText(faults, QCoreApplication::translate("RowFieldRules", "显示内容"), r.name);
    for (size_t c = 0; c < r.cancels.size(); ++c)
        checkShownText(faults, QCoreApplication::translate("RowFieldRules", "取消%1").arg(c + 1),
                       r.cancels[c]);
    if (!r.folder.isEmpty() && !folderForm.match(r.folder).hasMatch())
        faults << QCoreApplication::translate("RowFieldRules",
                                              "语音目录\"%1\"应为VAVOR_加两位数字，如VAVOR_00")
                      .arg(quoted(r.folder));
    if (!r.mp3Name.isEmpty() && !fileForm.match(r.mp3Name).hasMatch())
        faults << QCoreApplication::translate("RowFieldRules",
                                              "语音文件\"%1\"应为三位数字加.mp3，如001.mp3")
                      .arg(quoted(r.mp3Name));
    const QStringList labels = VoiceSlots::labelsInWriteOrder();
    checkVoicePath(faults, labels.value(0), r.noticeVoice);
    for (size_t v = 0; v < r.voices.size(); ++v)
        checkVoicePath(faults, labels.value(int(v) + 1), r.voices[v]);
    return faults;
}

}  // namespace zarvo

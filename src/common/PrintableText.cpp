#include "common/PrintableText.h"

#include <QList>

namespace zarvo {

QString printableText(const QString& text, int maxUnits) {
    QString out;
    // toUcs4() already makes a lone surrogate U+FFFD.
    for (char32_t code : text.toUcs4()) {
        switch (QChar::category(code)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                code = QChar::ReplacementCharacter;
                break;
            default:
                break;
        }
        const auto units = QChar::fromUcs4(code);  // one unit, or a surrogate pair
        const QStringView unit = units;
        if (out.size() + unit.size() > maxUnits) break;
        out += unit;
    }
    return out;
}

}  // namespace zarvo

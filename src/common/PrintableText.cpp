#include "common/PrintableText.h"

#include <algorithm>

namespace zarvo {

QString printableText(const QString& text, int maxUnits) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxUnits));
    for (qsizetype i = 0; i < text.size();) {
        char32_t code = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        } else if (text.at(i).isSurrogate()) {
            code = QChar::ReplacementCharacter;
        }
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            code = QChar::ReplacementCharacter;
        const qsizetype width = QChar::requiresSurrogates(code) ? 2 : 1;
        if (out.size() + width > maxUnits) break;
        if (width == 2) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(static_cast<char16_t>(code));
        }
        i += units;
    }
    return out;
}

}  // namespace zarvo

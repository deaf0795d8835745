/*
 * Splits the trailing ASCII digits off a text and counts on from them: "A09" gives prefix "A",
 * number 9, width 2, and then "A10".
 */
#include "model/NameSequence.h"

namespace zarvo {

std::optional<NameSequence> NameSequence::from(const QString& first) {
    qsizetype start = first.size();
    while (start > 0 && first.at(start - 1) >= QLatin1Char('0') &&
           first.at(start - 1) <= QLatin1Char('9'))
        --start;
    const QString digits = first.mid(start);
    // Eighteen digits still fit a qint64 with room to count.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    return NameSequence(first.left(start), digits.toLongLong(), static_cast<int>(digits.size()));
}

QString NameSequence::current() const {
    // Joined outside arg(), so a "%1" within the prefix stays as it is.
    return m_prefix + QStringLiteral("%1").arg(m_number, m_width, 10, QLatin1Char('0'));
}

}  // namespace zarvo

// Any four texts in the parameter dialog's edits (the input split at '\n', read as UTF-8).
// The check accepts exactly the texts that are a decimal integer in their field's range,
// stops at the first one that is not, and changes the parameters only when all four pass.
#include "model/ParameterFields.h"

#include <QList>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace zarvo;

void check(bool condition) {
    if (!condition) std::abort();
}

// The rule spelled out: optional blanks, an optional sign, ASCII digits, optional blanks, and
// a value an int holds. Qt's number reading ends at a NUL character, so what follows one does
// not count (no edit or argument can hold one).
std::optional<int> plainInteger(const QString& text) {
    const QString t = text.left(text.indexOf(QChar(0))).trimmed();
    qsizetype at = 0;
    const bool negative = at < t.size() && t[at] == QLatin1Char('-');
    if (at < t.size() && (t[at] == QLatin1Char('+') || negative)) ++at;
    if (at == t.size()) return std::nullopt;
    long long value = 0;
    for (qsizetype i = at; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (t[i].unicode() - '0');
        if (value > (1LL << 32)) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
    std::array<QString, 4> texts;
    for (std::size_t i = 0; i < texts.size() && i < std::size_t(parts.size()); ++i)
        texts[i] = QString::fromUtf8(parts[qsizetype(i)]);

    const SystemParameters before{.sound = 3, .time = 77, .num = 4, .pause = 9, .voice = 1};
    SystemParameters params = before;
    const std::optional<ParameterFields::CheckFailure> failure =
        ParameterFields::check(texts, params);

    // Where the plain rule says the first wrong field is, and why.
    int wrong = -1;
    bool notInteger = false;
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ParameterFields::Field& f = ParameterFields::kFields[i];
        const std::optional<int> v = plainInteger(texts[i]);
        if (!v || *v < f.low || *v > f.high) {
            wrong = int(i);
            notInteger = !v;
            break;
        }
        values[i] = *v;
    }

    if (wrong < 0) {
        check(!failure);
        check(params.sound == values[0] && params.pause == values[1] && params.time == values[2] &&
              params.num == values[3]);
        check(params.voice == before.voice);
        // The texts the dialog shows for these values pass again unchanged.
        SystemParameters again = before;
        check(!ParameterFields::check(ParameterFields::texts(params), again) && again == params);
        return 0;
    }
    check(failure.has_value());
    check(params == before);
    check(failure->field == wrong);
    const ParameterFields::Field& f = ParameterFields::kFields[std::size_t(wrong)];
    check(failure->controlId == f.controlId);
    check(failure->message == (notInteger ? ParameterFields::integerMessage()
                                          : ParameterFields::rangeMessage(f.low, f.high)));
    return 0;
}

#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace zarvo {

// Display texts counted up from a first one: a prefix and a start number, the number keeping
// the width it was written with (A01, A02, ... A99, A100; 101, 102, ...).
class NameSequence {
public:
    // The sequence that starts at first; none when first does not end in a digit.
    static std::optional<NameSequence> from(const QString& first);

    // The name at hand; next() moves to the one after it.
    QString current() const;
    void next() { ++m_number; }

private:
    NameSequence(QString prefix, qint64 number, int width)
        : m_prefix(std::move(prefix)), m_number(number), m_width(width) {}

    QString m_prefix;
    qint64 m_number = 0;
    int m_width = 0;
};

}  // namespace zarvo

#pragma once

#include <QCoreApplication>
#include <QString>

namespace zarvo {

// A text of the program kept as a named constant and translated where it is used, so that the
// language installed at start-up applies to it. Declare one with QT_TRANSLATE_NOOP, so that
// lupdate finds the text:
//   inline constexpr TrText kTitle{"Context", QT_TRANSLATE_NOOP("Context", "标题")};
struct TrText {
    const char* context;
    const char* source;

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }  // NOLINT: used wherever a QString is
};

inline bool operator==(const QString& a, const TrText& b) {
    return a == b.text();
}
inline bool operator==(const TrText& a, const QString& b) {
    return a.text() == b;
}

}  // namespace zarvo

#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// What a caller key does, and how a call's text is shown, as the table stores them, the grid
// offers them and the host's record codes them. An empty text means "not set".
inline const QString kTypeCall = QStringLiteral("呼叫");
inline const QString kTypeCancelOwn = QStringLiteral("取消自身");
inline const QString kTypeCancelOthers = QStringLiteral("取消其他");

inline const QString kDisplaySteady = QStringLiteral("静止");
inline const QString kDisplayBlinking = QStringLiteral("闪烁");

// The drop-down items of the grid, closing with the empty "not set" item.
inline QStringList keyTypeItems() {
    return {kTypeCall, kTypeCancelOwn, kTypeCancelOthers, QString()};
}
inline QStringList displayModeItems() {
    return {kDisplaySteady, kDisplayBlinking, QString()};
}

}  // namespace zarvo

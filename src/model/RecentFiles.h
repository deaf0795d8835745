#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarvo {

class Settings;

// 文件 → 最近打开: the configuration names last opened in one program folder, newest first, at
// most kMax. Kept in the profile's section "Zarvo" under a value name of its own for each
// program folder, the names joined by '/' (which no configuration name holds).
class RecentFiles {
public:
    static constexpr int kMax = 8;

    RecentFiles(Settings& settings, const QString& programFolder);

    QStringList names() const;
    // name opened: it goes to the front, once, and the oldest beyond kMax drop off. False when
    // the profile's file did not take it (Settings::failureMessage).
    [[nodiscard]] bool opened(const QString& name);
    // Takes name off the list. False when the profile's file did not take it.
    [[nodiscard]] bool remove(const QString& name);

    // The profile's value name for a program folder's list.
    static QString valueName(const QString& programFolder);

private:
    [[nodiscard]] bool write(const QStringList& names);

    Settings& m_settings;
    QString m_valueName;
};

}  // namespace zarvo

#pragma once

#include <QString>
#include <QTime>

namespace zarvo {

class Settings;

// Section and value names of the profile, with their defaults.
namespace keys {
inline const QString kScreen = QStringLiteral("双面语音屏");
inline const QString kZarvo = QStringLiteral("Zarvo");

inline const QString kSound = QStringLiteral("SOUND");
inline const QString kTime = QStringLiteral("TIME");
inline const QString kPause = QStringLiteral("PAUSE");
inline const QString kNum = QStringLiteral("NUM");
inline const QString kHour = QStringLiteral("HOUR");
inline const QString kMinute = QStringLiteral("MINUTE");
inline const QString kSecond = QStringLiteral("SECOND");
inline const QString kVoice = QStringLiteral("VOICE");
inline const QString kKeyNum = QStringLiteral("KEYNUM");
inline const QString kPinlv = QStringLiteral("PINLV");
inline const QString kCdc1 = QStringLiteral("CDC1");
inline const QString kCdc2 = QStringLiteral("CDC2");
inline const QString kCtc1 = QStringLiteral("CTC1");
inline const QString kCtc2 = QStringLiteral("CTC2");
// In kZarvo: the language chosen in 帮助 → 语言/Language ("auto", "zh_CN" or "en").
inline const QString kLanguage = QStringLiteral("LANGUAGE");

inline constexpr int kSoundDefault = 9;
inline constexpr int kTimeDefault = 60;
inline constexpr int kPauseDefault = 30;
inline constexpr int kNumDefault = 8;
inline constexpr int kVoiceDefault = 0;
inline const QString kKeyNumDefault = QStringLiteral("1");
inline const QString kNothing = QStringLiteral("无");

// Section "Zarvo": 1 (the default) backs the host's table up before a download or an
// initialisation overwrites it, 0 does not.
inline const QString kBackupHost = QStringLiteral("BACKUPHOST");
inline constexpr int kBackupHostDefault = 1;

// Section "Zarvo": the folder each kind of file was last saved in, where its save dialog
// opens next time.
inline const QString kTableFileFolder = QStringLiteral("TABLEFILEFOLDER");
inline const QString kSiteSheetFolder = QStringLiteral("SITESHEETFOLDER");
inline const QString kZvcFolder = QStringLiteral("ZVCFOLDER");
inline const QString kAllTablesFolder = QStringLiteral("ALLTABLESFOLDER");
inline const QString kSupportLogFolder = QStringLiteral("SUPPORTLOGFOLDER");
inline const QString kSiteArchiveFolder = QStringLiteral("SITEARCHIVEFOLDER");

// Section "Zarvo": the main window's habits. 1 (the default) shows the toolbar, 0 hides it.
inline const QString kToolBar = QStringLiteral("TOOLBAR");
// The start of the value names of 最近打开's lists, one for each program folder (RecentFiles).
inline const QString kRecentFiles = QStringLiteral("RECENTFILES");
// The places kept from the last run (SavedPlaces): "x,y,width,height" of the main window and
// of the simulated host's panel, and the grid's column widths separated by commas.
inline const QString kMainWindowPlace = QStringLiteral("MAINWINDOW");
inline const QString kSimHostPanelPlace = QStringLiteral("SIMHOSTPANEL");
inline const QString kGridColumnWidths = QStringLiteral("GRIDCOLUMNS");
}  // namespace keys

// Typed readers, each with its default, for the values read in more than one place.
namespace profile {
int sound(Settings& s);
int time(Settings& s);
int pause(Settings& s);
int num(Settings& s);
int voice(Settings& s);
// HOUR, MINUTE, SECOND default to the matching part of the local time of day now, -1 when now
// is not valid (the time could not be had).
int hour(Settings& s, const QTime& now);
int minute(Settings& s, const QTime& now);
int second(Settings& s, const QTime& now);
QString keyNum(Settings& s);
// PINLV, CDC1, CDC2, CTC1, CTC2 in this order, each defaulting to "无".
QString searchText(Settings& s, const QString& name);
// BACKUPHOST of section "Zarvo": whether the host is backed up before it is overwritten.
bool backupHost(Settings& s);
}  // namespace profile

}  // namespace zarvo

#pragma once

// The resource numbers of the main window's controls and of two dialogs' fields. Each
// control carries its number as its object name, and CZarvoDlg::control finds it by it.

namespace zarvo::ids {

// The table's group: grid, key count and the buttons beside the voice slots.
inline constexpr int kGrid = 1064;
inline constexpr int kKeyCount = 1069;
inline constexpr int kLearnButton = 1066;
inline constexpr int kSetButton = 1026;
inline constexpr int kResetVoicesButton = 1030;

// The voice slots (VoiceSlots::kButtonIds by index).
inline constexpr int kVoice1Slot = 1017;
inline constexpr int kVoice2Slot = 1076;
inline constexpr int kVoice3Slot = 1031;
inline constexpr int kVoice4Slot = 1049;
inline constexpr int kVoice5Slot = 1052;
inline constexpr int kVoice6Slot = 1022;
inline constexpr int kVoice7Slot = 1024;
inline constexpr int kVoice8Slot = 1028;
inline constexpr int kNoticeSlot = 1037;

// The preview bar.
inline constexpr int kPlayButton = 1006;
inline constexpr int kStopButton = 1007;
inline constexpr int kPauseButton = 1008;
inline constexpr int kForwardButton = 1009;
inline constexpr int kBackwardButton = 1010;
inline constexpr int kTrackbar = 1044;

// The status row.
inline constexpr int kStatusText = 1005;
inline constexpr int kProgressBar = 1051;
inline constexpr int kPresencePicture = 1053;
inline constexpr int kTestMarker = 1057;
inline constexpr int kPresenceText = 1173;

// The test area.
inline constexpr int kClearLogButton = 1029;
inline constexpr int kTestLog = 1033;
inline constexpr int kWriteSerialButton = 1045;
inline constexpr int kReadSerialButton = 1065;

// The fields of the frequency search's result window (CSearchDlg).
inline constexpr int kFrequencyField = 1052;
inline constexpr int kCdc1Field = 1054;
inline constexpr int kCtc1Field = 1055;
inline constexpr int kCtc2Field = 1056;
inline constexpr int kCdc2Field = 1057;

// The fields of 系统参数设置 (CBaseSetDlg), as ParameterFields numbers them.
inline constexpr int kSoundField = 1058;
inline constexpr int kPauseField = 1059;
inline constexpr int kTimeField = 1060;
inline constexpr int kCycleField = 1061;

}  // namespace zarvo::ids

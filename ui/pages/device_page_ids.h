// Control ids of the device settings page (container 55), as its notifications report them.
// Restore defaults (250) is handled by the main window with its other restore buttons.
// Constants only; any thread.
#pragma once

namespace tarnwick::ui::device_ids {

inline constexpr int kBackground = 234;
inline constexpr int kCaption = 235;
inline constexpr int kTitle = 236;
inline constexpr int kModelPicture = 237;
inline constexpr int kModelLabel = 238;
inline constexpr int kModelName = 239;
inline constexpr int kConnectionLabel = 240;
inline constexpr int kConnection = 241;
inline constexpr int kBatteryLabel = 242;
inline constexpr int kBattery = 243;
inline constexpr int kMouseVersion = 244;
inline constexpr int kReceiverVersion = 245;
inline constexpr int kFirmwareLabel = 246;
inline constexpr int kReceiverLabel = 247;
inline constexpr int kFirmwareButton = 248;
inline constexpr int kReceiverButton = 249;
inline constexpr int kRestore = 250;
inline constexpr int kAbout = 251;
inline constexpr int kSeparator1 = 252;
inline constexpr int kFirmwareHeading = 253;
inline constexpr int kSeparator2 = 254;

}  // namespace tarnwick::ui::device_ids

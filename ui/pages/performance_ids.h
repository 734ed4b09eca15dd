// Control ids of the performance page (container 52). Notifications arrive with these numbers;
// the labels and areas without a fixed number take free ids of the page's range.
#pragma once

namespace tarnwick::ui {

// DPI stages.
inline constexpr int kIdDpiArea = 110;
inline constexpr int kIdDpiHeading = 111;
inline constexpr int kIdStageCountLabel = 112;
inline constexpr int kIdDpiReset = 115;
inline constexpr int kIdDpiStages = 116;
inline constexpr int kIdDpiSlider = 117;
inline constexpr int kIdDpiApply = 118;
inline constexpr int kIdStageCount = 120;

// Report rate.
inline constexpr int kIdRateArea = 113;
inline constexpr int kIdRateHeading = 114;
inline constexpr int kIdRateDefault = 124;
inline constexpr int kIdReportRate = 125;

// Lift-off distance: area, label and the two radios.
inline constexpr int kIdLiftOffArea = 121;
inline constexpr int kIdLiftOffLabel = 122;
inline constexpr int kIdLiftOffLow = 129;
inline constexpr int kIdLiftOffHigh = 130;
inline constexpr char kLiftOffGroup[] = "IDC_PER_STC_LOD";

// Sensor switches: area, label, help button and the three check boxes (all id 134).
inline constexpr int kIdSensorArea = 123;
inline constexpr int kIdSensorLabel = 126;
inline constexpr int kIdSensorHelp = 133;
inline constexpr int kIdSensorSwitch = 134;

// Power options and response time.
inline constexpr int kIdPowerArea = 127;
inline constexpr int kIdResponseLabel = 128;
inline constexpr int kIdSleepLabel = 131;
inline constexpr int kIdResponseTime = 139;
inline constexpr int kIdWakeOnMove = 143;
inline constexpr int kIdLightsOffMoving = 144;
inline constexpr int kIdSleepTime = 145;
// kIdMouseSettings (149, ui_ids.h): the desktop's own mouse settings.

}  // namespace tarnwick::ui

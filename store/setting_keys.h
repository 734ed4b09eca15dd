// Names of the per-profile settings (t_configdata keys). Every reader and writer of a setting
// uses these, so a key is spelt once.
#pragma once

#include <string>

namespace tarnwick::setting {

inline constexpr char kVersion[] = "version";
inline constexpr char kSleepLight[] = "sleep_light";
inline constexpr char kMoveWakeup[] = "move_wakeup";
inline constexpr char kMoveCloseLight[] = "move_closelight";
inline constexpr char kLiftoffHeight[] = "liftoff_height";
inline constexpr char kReportRate[] = "report_rate";
inline constexpr char kReportRateWireless[] = "report_rate_wireless";
inline constexpr char kReportCount[] = "report_count";
inline constexpr char kReportFlag[] = "report_flag";
inline constexpr char kButtonRespondTime[] = "button_respondtime";
inline constexpr char kSensorFlag[] = "sensor_flag";
inline constexpr char kScrollFlag[] = "scroll_flag";
inline constexpr char kESportsFlag[] = "e-sports_flag";
inline constexpr char kLeftButtonLock[] = "leftbtn_lock";
inline constexpr char kDpiFlag[] = "dpi_flag";
inline constexpr char kDpiIndex[] = "dpi_index";
inline constexpr char kDpiCount[] = "dpi_count";

inline constexpr int kDpiStageCount = 6;

// "dpi_group<N>_value": the DPI of stage N (0-based).
inline std::string DpiGroupValue(int stage) {
    return "dpi_group" + std::to_string(stage) + "_value";
}
// "dpi_group<N>_rgb": the colour of stage N, red in the low byte.
inline std::string DpiGroupRgb(int stage) {
    return "dpi_group" + std::to_string(stage) + "_rgb";
}

}  // namespace tarnwick::setting

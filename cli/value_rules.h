// The value rules the performance and lighting pages apply to what the user enters, for the
// command-line front end: typed DPI values onto the sensor's grid, report rates in Hz, sleep
// times in seconds, colours as RRGGBB. Pure functions; usable from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"

namespace tarnwick::cli {

// A typed DPI value rounded down onto the grid of `sensor_code` and bounded (the stage
// control's edit-field rule).
int SnapTypedDpi(std::uint16_t sensor_code, int typed);

// The highest-rate indicator of a mouse that offers 2000 to 8000 Hz.
inline constexpr int kRateIndex8000 = 7;

struct ReportRate {
    int hz;
    int code;   // the stored and sent rate code
    bool fast;  // offered only to mice whose highest-rate indicator is 7
};
const std::vector<ReportRate>& ReportRates();
std::optional<ReportRate> RateOfHz(int hz);
std::optional<ReportRate> RateOfCode(int code);

// Sleep time in seconds to the stored units of ten seconds; only the values the sleep list
// offers in `variant`.
std::optional<int> SleepUnitsOfSeconds(int seconds, Variant variant);
std::vector<int> SleepChoicesInSeconds(Variant variant);
inline constexpr int kSecondsPerSleepUnit = 10;

// "RRGGBB" (an optional leading '#') as a colour with red in the low byte; nothing when it is
// not six hexadecimal digits.
std::optional<std::uint32_t> ParseRgb(const std::string& text);
// The colour (red in the low byte) as "RRGGBB".
std::string RgbText(std::uint32_t colour);

// Bounds of the fields the pages clamp instead of refusing.
inline constexpr int kMinResponseTime = 0;
inline constexpr int kMaxResponseTime = 20;
int ClampInt(int value, int low, int high);

}  // namespace tarnwick::cli

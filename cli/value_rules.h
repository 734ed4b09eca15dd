// The value rules the pages apply to what the user enters, for the command-line front end:
// typed DPI values onto the sensor's grid, report rates in Hz and sleep times in seconds (the
// performance page's rules, from features/), colours as RRGGBB. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"
#include "features/dpi/dpi_scale.h"
#include "features/performance/performance_rules.h"

namespace tarnwick::cli {

// Typed DPI, report rates, sleep times and the response-time bounds are the pages' own rules.
using dpi::SnapTypedDpi;
using performance::kMaxResponseTime;
using performance::kMinResponseTime;
using performance::kRateIndex8000;
using performance::kSecondsPerSleepUnit;
using performance::RateOfCode;
using performance::RateOfHz;
using performance::ReportRate;
using performance::ReportRates;
using performance::SleepChoicesInSeconds;
using performance::SleepUnitsOfSeconds;

// "RRGGBB" (an optional leading '#') as a colour with red in the low byte; nothing when it is
// not six hexadecimal digits.
std::optional<std::uint32_t> ParseRgb(const std::string& text);
// The colour (red in the low byte) as "RRGGBB".
std::string RgbText(std::uint32_t colour);

// Bounds of the fields the pages clamp instead of refusing.
inline constexpr int kMinRepeatFirst = 5;
inline constexpr int kMinRepeatSecond = 0;
inline constexpr int kMaxRepeatValue = 255;
int ClampInt(int value, int low, int high);

}  // namespace tarnwick::cli

// Rules of the performance options that the page and the command-line tool share: the report
// rates and which a mouse is offered, the sleep-time choices per variant, the response-time
// bounds, the sensor switches' bits and the lift-off choice. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"

namespace tarnwick::performance {

// The highest-rate indicator (device information) of a mouse that offers 2000 to 8000 Hz.
inline constexpr int kRateIndex8000 = 7;

struct ReportRate {
    int hz;
    int code;              // the stored and sent rate code
    std::uint32_t colour;  // the list's mark, red in the low byte
    bool fast;             // offered only to mice whose highest-rate indicator is 7
};
// All seven rates, slowest first.
const std::vector<ReportRate>& ReportRates();
// The rates the list offers for a highest-rate indicator: all seven at 7, else the first four.
std::vector<ReportRate> OfferedRates(int highest_rate_index);
std::optional<ReportRate> RateOfHz(int hz);
std::optional<ReportRate> RateOfCode(int code);
// The list's item text, "125Hz".
std::string RateText(const ReportRate& rate);

// One item of the sleep-time list: `amount` of minutes or seconds, stored as `units` of ten seconds.
struct SleepChoice {
    int amount;
    bool minutes;
    int units;
};
inline constexpr int kSecondsPerSleepUnit = 10;
std::vector<SleepChoice> SleepChoices(Variant variant);
std::vector<int> SleepChoicesInSeconds(Variant variant);
// Seconds to stored units; only the values the list offers in `variant`.
std::optional<int> SleepUnitsOfSeconds(int seconds, Variant variant);

// Button response time bounds; typed values are clamped, never refused.
inline constexpr int kMinResponseTime = 0;
inline constexpr int kMaxResponseTime = 20;
int ClampResponseTime(int typed);

// "sensor_flag" bits of the three sensor switches; only the first two reach the mouse.
inline constexpr int kFirstSensorBit = 4;
inline constexpr int kSecondSensorBit = 8;
inline constexpr int kThirdSensorBit = 16;
inline constexpr int kSensorBits[] = {kFirstSensorBit, kSecondSensorBit, kThirdSensorBit};
int SensorFlag(bool first, bool second, bool third);

// Lift-off distance: "2" is 2.0 mm, every other stored text is 1.0 mm.
inline constexpr int kLiftOffLow = 1;
inline constexpr int kLiftOffHigh = 2;
bool IsHighLiftOff(const std::string& stored);

}  // namespace tarnwick::performance

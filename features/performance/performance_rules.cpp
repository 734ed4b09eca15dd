/*
 * Holds the report-rate table and derives from it the rates a mouse is offered and lookups by
 * frequency or code. It also builds the sleep-time list for each variant, with its conversion to
 * seconds and to stored ten-second units. The remaining helpers clamp the response time, combine
 * the sensor switch bits and test the lift-off text.
 */
#include "features/performance/performance_rules.h"

#include <algorithm>

namespace tarnwick::performance {
namespace {

// The first four table entries, 125 to 1000 Hz.
constexpr std::size_t kBasicRates = 4;
constexpr int kSecondsPerMinute = 60;

}  // namespace

const std::vector<ReportRate>& ReportRates() {
    static const std::vector<ReportRate> rates = {
        {125, 0x08, 0x0108F1, false},  {250, 0x04, 0xED6B00, false}, {500, 0x02, 0x4DF600, false},
        {1000, 0x01, 0x20A3FF, false}, {2000, 0x10, 0xC9012B, true}, {4000, 0x20, 0xFFFF00, true},
        {8000, 0x40, 0xFFFFFF, true},
    };
    return rates;
}

std::vector<ReportRate> OfferedRates(int highest_rate_index) {
    const std::vector<ReportRate>& all = ReportRates();
    // Any indicator other than exactly 7 gets only the four basic rates.
    if (highest_rate_index == kRateIndex8000) return all;
    return std::vector<ReportRate>(all.begin(), all.begin() + kBasicRates);
}

std::optional<ReportRate> RateOfHz(int hz) {
    // Linear scans; a frequency or code that is not in the table gives nothing.
    for (const ReportRate& rate : ReportRates())
        if (rate.hz == hz) return rate;
    return std::nullopt;
}

std::optional<ReportRate> RateOfCode(int code) {
    for (const ReportRate& rate : ReportRates())
        if (rate.code == code) return rate;
    return std::nullopt;
}

std::string RateText(const ReportRate& rate) {
    return std::to_string(rate.hz) + "Hz";
}

std::vector<SleepChoice> SleepChoices(Variant variant) {
    // 10 s, 30 s, then 1, 2, 5 (variant B also 6), 10, 20 and 30 minutes.
    std::vector<SleepChoice> choices = {{10, false, 1}, {30, false, 3}, {1, true, 6},    {2, true, 12},
                                        {5, true, 30},  {10, true, 60}, {20, true, 120}, {30, true, 180}};
    constexpr std::size_t kAfterFiveMinutes = 5;
    // Inserted at index 5, straight after the 5-minute entry, as 6 minutes stored as 36 units.
    if (variant == Variant::B) choices.insert(choices.begin() + kAfterFiveMinutes, SleepChoice{6, true, 36});
    return choices;
}

std::vector<int> SleepChoicesInSeconds(Variant variant) {
    std::vector<int> seconds;
    for (const SleepChoice& choice : SleepChoices(variant))
        seconds.push_back(choice.amount * (choice.minutes ? kSecondsPerMinute : 1));
    return seconds;
}

std::optional<int> SleepUnitsOfSeconds(int seconds, Variant variant) {
    const std::vector<int> choices = SleepChoicesInSeconds(variant);
    if (std::find(choices.begin(), choices.end(), seconds) == choices.end()) return std::nullopt;
    // Only listed values pass: 360 seconds gives 36 units in variant B but nothing in variant A.
    return seconds / kSecondsPerSleepUnit;
}

int ClampResponseTime(int typed) {
    return std::clamp(typed, kMinResponseTime, kMaxResponseTime);
}

int SensorFlag(bool first, bool second, bool third) {
    // The bits are distinct, so the sum equals a bitwise OR: first and third give 20.
    return (first ? kFirstSensorBit : 0) + (second ? kSecondSensorBit : 0) + (third ? kThirdSensorBit : 0);
}

bool IsHighLiftOff(const std::string& stored) {
    // This is an exact text match: "2" is high, while "2.0" or " 2" are not.
    return stored == std::to_string(kLiftOffHigh);
}

}  // namespace tarnwick::performance

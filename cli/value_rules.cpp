#include "cli/value_rules.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick::cli {
namespace {

struct GridRule {
    int step;
    int min;
    int max;
};

int FloorTo(int value, int step) {
    return value - value % step;
}

int OnGrid(int typed, const GridRule& rule) {
    return std::clamp(FloorTo(std::max(typed, 0), rule.step), rule.min, rule.max);
}

// Sensor 0x11: 50 steps up to 10000, 100 steps up to 12000, then 1000 steps from 13000 on.
int SnapSensor11(int v) {
    constexpr int kFineTop = 10000;
    constexpr int kMiddleTop = 12000;
    constexpr int kCoarseBase = 13000;
    constexpr int kTop = 24000;
    if (v < 50) return 50;
    if (v <= kFineTop) return FloorTo(v, 50);
    if (v <= kMiddleTop) return kFineTop + FloorTo(v - kFineTop, 100);
    if (v > kTop) return kTop;
    if (v < kCoarseBase) return kCoarseBase;
    return kCoarseBase + FloorTo(v - kCoarseBase, 1000);
}

// Sensor 0x25: 100 steps up to 5000, then 1000 steps up to 10000.
int SnapSensor25(int v) {
    constexpr int kFineTop = 5000;
    constexpr int kTop = 10000;
    if (v < 100) return 100;
    if (v <= kFineTop) return FloorTo(v, 100);
    return std::min(kFineTop + FloorTo(v - kFineTop, 1000), kTop);
}

}  // namespace

int SnapTypedDpi(std::uint16_t sensor_code, int typed) {
    switch (sensor_code) {
        case 0x04:
            return OnGrid(typed, {100, 100, 8000});
        case 0x05:
            return OnGrid(typed, {50, 50, 12000});
        case 0x10:
        case 0x12:
            return OnGrid(typed, {100, 100, 4800});
        case 0x11:
            return SnapSensor11(typed);
        case 0x25:
            return SnapSensor25(typed);
        case 0x26:
            return OnGrid(typed, {100, 200, 10000});
        case 0x35:
            return OnGrid(typed, {100, 100, 16000});
        default:
            // Sensors 0x19 and 0x95 have no rule of their own and share this one.
            return OnGrid(typed, {50, 50, 26000});
    }
}

const std::vector<ReportRate>& ReportRates() {
    static const std::vector<ReportRate> rates = {
        {125, 0x08, false}, {250, 0x04, false}, {500, 0x02, false}, {1000, 0x01, false},
        {2000, 0x10, true}, {4000, 0x20, true}, {8000, 0x40, true},
    };
    return rates;
}

std::optional<ReportRate> RateOfHz(int hz) {
    for (const ReportRate& rate : ReportRates()) {
        if (rate.hz == hz) return rate;
    }
    return std::nullopt;
}

std::optional<ReportRate> RateOfCode(int code) {
    for (const ReportRate& rate : ReportRates()) {
        if (rate.code == code) return rate;
    }
    return std::nullopt;
}

std::vector<int> SleepChoicesInSeconds(Variant variant) {
    // The sleep list's items: 10 s, 30 s, 1, 2, 5 (variant B also 6), 10, 20 and 30 minutes.
    std::vector<int> seconds = {10, 30, 60, 120, 300, 600, 1200, 1800};
    if (variant == Variant::B) seconds.insert(seconds.begin() + 5, 360);
    return seconds;
}

std::optional<int> SleepUnitsOfSeconds(int seconds, Variant variant) {
    const std::vector<int> choices = SleepChoicesInSeconds(variant);
    if (std::find(choices.begin(), choices.end(), seconds) == choices.end()) return std::nullopt;
    return seconds / kSecondsPerSleepUnit;
}

std::optional<std::uint32_t> ParseRgb(const std::string& text) {
    constexpr std::size_t kDigits = 6;
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != kDigits) return std::nullopt;
    std::uint32_t rgb = 0;
    for (const char c : digits) {
        int nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            nibble = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            nibble = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(nibble);
    }
    const std::uint32_t red = rgb >> 16 & 0xFF;
    const std::uint32_t green = rgb >> 8 & 0xFF;
    const std::uint32_t blue = rgb & 0xFF;
    return red | green << 8 | blue << 16;
}

std::string RgbText(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
    return text;
}

int ClampInt(int value, int low, int high) {
    return std::clamp(value, low, high);
}

}  // namespace tarnwick::cli

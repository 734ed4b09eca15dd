#include "device/sensor_limits.h"

#include <array>

namespace tarnwick {
namespace {

struct Row {
    std::uint16_t code;
    SensorLimits limits;
    bool variant_a_only;
};

// Sensor codes as the device information reports them.
constexpr std::uint16_t kSensor19 = 0x19;
constexpr std::uint16_t kSensor95 = 0x95;

constexpr std::array<Row, 10> kRows = {{
    {0x04, {8000, 100, 80, 0, "100", "8000"}, false},
    {0x05, {12000, 50, 184, 0, "50", "12000"}, false},
    {0x10, {4800, 100, 48, 0, "100", "4800"}, false},
    {0x11, {24000, 50, 232, 1, "50", "24000"}, false},
    {0x12, {4800, 100, 48, 0, "100", "4800"}, false},
    {kSensor19, {30000, 100, 173, 0, "100", "30000"}, true},
    {0x25, {10000, 100, 60, 0, "100", "10000"}, false},
    {0x26, {10000, 200, 59, 0, "200", "10000"}, false},
    {0x35, {16000, 100, 160, 0, "100", "16000"}, false},
    {kSensor95, {26000, 100, 520, 2, "100", "26000"}, true},
}};

constexpr std::array<std::uint16_t, 10> kCodesA = {0x04, 0x05, 0x10, 0x11, 0x12,
                                                   0x19, 0x25, 0x26, 0x35, 0x95};
constexpr std::array<std::uint16_t, 8> kCodesB = {0x04, 0x05, 0x10, 0x11, 0x12, 0x25, 0x26, 0x35};

}  // namespace

SensorLimits LookupSensorLimits(std::uint16_t sensor_code, Variant variant) {
    for (const Row& row : kRows) {
        if (row.code != sensor_code) continue;
        if (row.variant_a_only && variant == Variant::B) break;
        return row.limits;
    }
    return SensorLimits{};
}

std::span<const std::uint16_t> SensorCodesWithRows(Variant variant) {
    if (variant == Variant::A) return kCodesA;
    return kCodesB;
}

int ClampDpi(const SensorLimits& limits, int dpi) {
    if (dpi < limits.step) return limits.step;
    if (dpi > limits.max_dpi) return limits.max_dpi;
    return dpi;
}

}  // namespace tarnwick

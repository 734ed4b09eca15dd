// SensorLimits: the per-sensor DPI bounds, slider range and labels, looked up by sensor code
// for a product variant. Constant tables; usable from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/variant.h"

namespace tarnwick {

struct SensorLimits {
    int max_dpi = 26000;
    int step = 50;            // also the minimum DPI and the lower clamp of written values
    int last_position = 520;  // last DPI slider position index
    int position_offset = 0;
    std::string_view min_label = "50";
    std::string_view max_label = "26000";
};

// The row of `sensor_code`; codes without a row (and 0x19, 0x95 in variant B) take the last row.
SensorLimits LookupSensorLimits(std::uint16_t sensor_code, Variant variant);

// The sensor codes that have a row of their own in `variant`.
std::span<const std::uint16_t> SensorCodesWithRows(Variant variant);

// Brings a stored DPI value into [step, max] before it is encoded.
int ClampDpi(const SensorLimits& limits, int dpi);

}  // namespace tarnwick

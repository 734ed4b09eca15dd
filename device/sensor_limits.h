// SensorLimits: the per-sensor DPI bounds, slider range and end labels, looked up by sensor
// code for a product variant; all of it comes from the sensor table (sensor_table.h).
// Plain values; usable from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/variant.h"
#include "device/sensor_table.h"

namespace tarnwick {

struct SensorLimits {
    std::uint16_t sensor_code = 0;
    int max_dpi = 26000;
    int step = 50;            // also the minimum DPI and the lower clamp of written values
    int last_position = 519;  // last DPI slider position index (position = index on the scale)
    std::string_view min_label = "50";
    std::string_view max_label = "26000";
};

// The limits of `sensor_code`; codes without a row (and 0x19, 0x95 in variant B) take the last row.
SensorLimits LookupSensorLimits(std::uint16_t sensor_code, Variant variant);

// Brings a stored DPI value into [step, max] before it is encoded.
int ClampDpi(const SensorLimits& limits, int dpi);

}  // namespace tarnwick

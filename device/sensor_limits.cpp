/*
 * Copies a sensor table row into SensorLimits and clamps DPI values to its bounds.
 */
#include "device/sensor_limits.h"

namespace tarnwick {

SensorLimits LookupSensorLimits(std::uint16_t sensor_code, Variant variant) {
    const SensorRow& row = FindSensorRow(sensor_code, variant);
    SensorLimits limits;
    limits.sensor_code = sensor_code;
    limits.max_dpi = row.max_dpi;
    limits.step = row.min_dpi;
    // Positions count from 0, so the shared 520-point row ends at 519.
    limits.last_position = row.point_count() - 1;
    limits.min_label = row.min_label;
    limits.max_label = row.max_label;
    return limits;
}

int ClampDpi(const SensorLimits& limits, int dpi) {
    // For sensor 0x04 (100 to 8000), 50 becomes 100 and 9000 becomes 8000.
    if (dpi < limits.step) return limits.step;
    if (dpi > limits.max_dpi) return limits.max_dpi;
    return dpi;
}

}  // namespace tarnwick

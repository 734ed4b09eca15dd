/*
 * Converts between DPI and raw stage values by walking the sensor's scale, a list of linear
 * segments each with a first DPI, first raw value and step. Both directions extrapolate before the
 * first segment and past the last.
 */
#include "device/dpi_codec.h"

#include <algorithm>

#include "device/sensor_table.h"

namespace tarnwick {
namespace {

std::uint16_t Saturate(long long raw) {
    // Clamps before the cast, so -5 becomes 0 rather than wrapping to 65531.
    return static_cast<std::uint16_t>(std::clamp<long long>(raw, 0, 0xFFFF));
}

// Division that rounds towards minus infinity, so values below the scale stay below it.
long long FloorDiv(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return value % divisor != 0 && value < 0 ? quotient - 1 : quotient;
}

}  // namespace

std::uint16_t EncodeDpi(std::uint16_t sensor_code, int dpi, Variant variant) {
    const auto scale = FindSensorRow(sensor_code, variant).scale;
    const DpiSegment& first = scale.front();
    // Continues the first segment's line with floor division: first_dpi 100, first_raw 2, step 50
    // and dpi 30 give 2 + FloorDiv(-70, 50) = 2 - 2 = 0.
    if (dpi < first.first_dpi) return Saturate(first.first_raw + FloorDiv(dpi - first.first_dpi, first.step));
    const DpiSegment* below = &first;
    for (const DpiSegment& segment : scale) {
        if (dpi < segment.first_dpi) return Saturate(below->last_raw());  // between two segments
        below = &segment;
        if (dpi <= segment.last_dpi()) break;
    }
    // Truncating division rounds down to a scale point: first_dpi 100, first_raw 2, step 50 and
    // dpi 170 give 2 + 70/50 = 3, which decodes to 150.
    return Saturate(below->first_raw + (static_cast<long long>(dpi) - below->first_dpi) / below->step);
}

int DecodeDpi(std::uint16_t sensor_code, std::uint16_t raw_value, Variant variant) {
    const auto scale = FindSensorRow(sensor_code, variant).scale;
    const int raw = raw_value;
    const DpiSegment& first = scale.front();
    if (raw < first.first_raw) return first.first_dpi - (first.first_raw - raw) * first.step;
    const DpiSegment* below = &first;
    for (const DpiSegment& segment : scale) {
        if (raw < segment.first_raw) return below->last_dpi();  // a raw value skipped at a joint
        below = &segment;
        if (raw <= segment.last_raw()) break;
    }
    return below->first_dpi + (raw - below->first_raw) * below->step;
}

}  // namespace tarnwick

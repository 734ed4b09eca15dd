// The DPI scale of every sensor: one table, per product variant, that the wire codec, the
// writing limits, the DPI slider, the typed-value rule and the command-line tool all read, so
// that every value the program can produce reads back from the mouse unchanged.
//
// A scale is a list of segments of evenly spaced DPI values. Each scale point has one raw wire
// value (segments may skip a raw value at their joint) and one slider position (its index in
// the scale, without gaps). Constant tables; usable from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/variant.h"

namespace tarnwick {

struct DpiSegment {
    int first_dpi;
    int step;
    int count;      // scale points in this segment
    int first_raw;  // wire value of `first_dpi`; the next points count up by one
    // Typed values in this segment fall onto multiples of `typed_step` counted from the last
    // point of the segment before (0: the segment's own step).
    int typed_step = 0;
    // A typed value between the segment before and this one goes up to `first_dpi` instead of
    // down to the point below.
    bool gap_rounds_up = false;

    int last_dpi() const { return first_dpi + (count - 1) * step; }
    int last_raw() const { return first_raw + count - 1; }
};

struct SensorRow {
    std::uint16_t code;  // 0 for the row of every sensor without one of its own
    int max_dpi;
    int min_dpi;  // also the writing clamp's lower bound (the "step" of the limits)
    std::string_view min_label;
    std::string_view max_label;
    std::span<const DpiSegment> scale;

    int first_dpi() const { return scale.front().first_dpi; }
    int point_count() const;
};

// The row of `sensor_code`; codes without a row (and, in variant B, 0x19 and 0x95) get the
// shared last row.
const SensorRow& FindSensorRow(std::uint16_t sensor_code, Variant variant);

// The sensor codes that have a row of their own in `variant`.
std::span<const std::uint16_t> SensorCodesWithRows(Variant variant);

}  // namespace tarnwick

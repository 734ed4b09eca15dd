/*
 * Converts between slider positions, DPI values and typed DPI for one sensor row by walking its
 * scale segments in order, each segment adding count points spaced by step from first_dpi. Every
 * function looks the row up again, so the calls share no state and need no order.
 */
#include "features/dpi/dpi_scale.h"

#include <algorithm>

#include "device/sensor_table.h"

namespace tarnwick::dpi {
namespace {

// Rounds a non-negative value down to a multiple of step: 250 with step 100 gives 200.
int FloorTo(int value, int step) {
    return value - value % step;
}

}  // namespace

int LastPosition(std::uint16_t sensor_code, Variant variant) {
    return FindSensorRow(sensor_code, variant).point_count() - 1;
}

int DpiOfPosition(std::uint16_t sensor_code, Variant variant, int position) {
    const SensorRow& row = FindSensorRow(sensor_code, variant);
    // Position 12, over a first segment of 10 points and a second starting at 2000 by 200, skips
    // the 10 first points and gives 2000 + 2 * 200 = 2400.
    int index = std::clamp(position, 0, row.point_count() - 1);
    for (const DpiSegment& segment : row.scale) {
        if (index < segment.count) return segment.first_dpi + index * segment.step;
        index -= segment.count;
    }
    return row.scale.back().last_dpi();
}

int PositionOfDpi(std::uint16_t sensor_code, Variant variant, int dpi) {
    const SensorRow& row = FindSensorRow(sensor_code, variant);
    int before = 0;  // positions of the segments already passed
    for (const DpiSegment& segment : row.scale) {
        // A value in the gap between two segments stands at the previous segment's last point.
        if (dpi < segment.first_dpi) return std::max(0, before - 1);
        if (dpi <= segment.last_dpi()) return before + (dpi - segment.first_dpi) / segment.step;
        before += segment.count;
    }
    return before - 1;
}

int SnapTypedDpi(std::uint16_t sensor_code, Variant variant, int typed) {
    const SensorRow& row = FindSensorRow(sensor_code, variant);
    if (typed <= row.first_dpi()) return row.first_dpi();
    if (typed >= row.scale.back().last_dpi()) return row.scale.back().last_dpi();
    const DpiSegment* before = nullptr;
    for (const DpiSegment& segment : row.scale) {
        if (typed < segment.first_dpi) return segment.gap_rounds_up ? segment.first_dpi : before->last_dpi();
        if (typed <= segment.last_dpi()) {
            if (before == nullptr)
                return segment.first_dpi + FloorTo(typed - segment.first_dpi, segment.step);
            const int anchor = before->last_dpi();
            // Inside a later segment the grid starts at the previous segment's last point, not at
            // first_dpi, and typed_step overrides step: anchor 1000 with typed_step 500 turns 1700
            // into 1500.
            const int grid = segment.typed_step != 0 ? segment.typed_step : segment.step;
            const int snapped = anchor + FloorTo(typed - anchor, grid);
            // A coarser typed grid can land below the segment: the point below it is the anchor.
            return snapped < segment.first_dpi ? anchor : snapped;
        }
        before = &segment;
    }
    return row.scale.back().last_dpi();
}

}  // namespace tarnwick::dpi

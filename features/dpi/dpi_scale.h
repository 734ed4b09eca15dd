// The DPI page's value rules, read from the sensor table (device/sensor_table.h): slider
// position to DPI and back, and the typed-value rule of the stage control's edit field. The
// command-line tool applies the same typed-value rule. Pure functions; any thread.
#pragma once

#include <cstdint>

#include "base/variant.h"

namespace tarnwick::dpi {

// The slider runs from position 0 to this one, one position per scale point.
int LastPosition(std::uint16_t sensor_code, Variant variant);

// The DPI of a slider position; positions beyond either end give the end's value.
int DpiOfPosition(std::uint16_t sensor_code, Variant variant, int position);

// Where the slider stands for a DPI value: the position of the scale point at or below it
// (0 below the scale, the last position above it).
int PositionOfDpi(std::uint16_t sensor_code, Variant variant, int dpi);

// A typed value rounded down onto the sensor's grid and bounded by its lowest and highest value.
int SnapTypedDpi(std::uint16_t sensor_code, Variant variant, int typed);

}  // namespace tarnwick::dpi

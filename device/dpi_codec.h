// The wire encoding of DPI stage values: DPI to the 16-bit raw value the mouse takes, and
// back, by sensor code and variant, read from the sensor table. Pure functions; any thread.
//
// Every point of a sensor's DPI scale reads back unchanged. A value between two scale points
// is sent as the point below it; values beyond the scale continue its first or last segment.
// A raw value the program never writes (the one skipped at a joint) reads as the point below.
#pragma once

#include <cstdint>

#include "base/variant.h"

namespace tarnwick {

// `dpi` is expected to be clamped to the sensor's limits first; results outside 0..0xFFFF
// are saturated so a bad value can never wrap into a large raw one.
std::uint16_t EncodeDpi(std::uint16_t sensor_code, int dpi, Variant variant = Variant::A);

int DecodeDpi(std::uint16_t sensor_code, std::uint16_t raw, Variant variant = Variant::A);

}  // namespace tarnwick

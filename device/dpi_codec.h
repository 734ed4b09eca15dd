// The wire encoding of DPI stage values: DPI to the 16-bit raw value the mouse takes, and
// back, by sensor code. Pure functions; usable from any thread.
//
// Every value on a sensor's DPI scale (the values its slider and typed-value rules produce)
// reads back unchanged. A value between two scale points is truncated by the encoding and
// reads back as the scale point below it.
#pragma once

#include <cstdint>

namespace tarnwick {

// `dpi` is expected to be clamped to the sensor's limits first; results outside 0..0xFFFF
// are saturated so a bad value can never wrap into a large raw one.
std::uint16_t EncodeDpi(std::uint16_t sensor_code, int dpi);

int DecodeDpi(std::uint16_t sensor_code, std::uint16_t raw);

}  // namespace tarnwick

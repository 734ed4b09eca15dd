// Reading a HID report descriptor for the one figure the transport needs: the length of the
// longest output report, which a shorter write is padded to (as the interface expects).
// Pure functions on bytes; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnwick {

// Bytes of the longest output report including its leading report-number byte (also present,
// as 0, for unnumbered reports); 0 when the descriptor declares no output report or is malformed.
std::size_t MaxOutputReportLength(std::span<const std::uint8_t> descriptor);

}  // namespace tarnwick

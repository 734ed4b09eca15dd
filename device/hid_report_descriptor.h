// Reading a HID report descriptor for the one figure the transport needs: the length of each
// output report, which a shorter write of that report is padded to (as the interface expects).
// Pure functions on bytes; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace tarnwick {

// Bytes of each output report by report number (0 for unnumbered reports), the leading
// report-number byte included as hidapi writes it. Empty when the descriptor declares no output
// report or is malformed.
std::map<std::uint8_t, std::size_t> OutputReportLengths(std::span<const std::uint8_t> descriptor);

}  // namespace tarnwick

// Reading a HID report descriptor for what the transport needs: the length of each output
// report, which a shorter write of that report is padded to (as the interface expects), and the
// usage of each top-level collection, which tells the command interface from the others.
// Pure functions on bytes; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace tarnwick {

// Bytes of each output report by report number (0 for unnumbered reports), the leading
// report-number byte included as hidapi writes it. Empty when the descriptor declares no output
// report or is malformed.
std::map<std::uint8_t, std::size_t> OutputReportLengths(std::span<const std::uint8_t> descriptor);

struct CollectionUsage {
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    bool operator==(const CollectionUsage&) const = default;
};

// Usage page and usage of every top-level collection, in descriptor order (the first usage
// declared before each; a 32-bit usage carries its own page). What a descriptor declared before
// it turned out malformed is kept.
std::vector<CollectionUsage> TopLevelCollections(std::span<const std::uint8_t> descriptor);

}  // namespace tarnwick

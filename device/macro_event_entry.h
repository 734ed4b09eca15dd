// MacroEventEntry: the device form of one macro press or release, four bytes on the wire
// (kind, pause low, pause high, code). A plain value type.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

inline constexpr int kMacroEntryBytes = 4;

struct MacroEventEntry {
    std::uint8_t kind = 0;       // macrokind:: value
    std::uint16_t pause_ms = 1;  // pause after this entry, at least 1 on the device
    std::uint8_t code = 0;       // HID usage, modifier bit or mouse-button bit

    std::array<std::uint8_t, kMacroEntryBytes> ToBytes() const {
        return {kind, static_cast<std::uint8_t>(pause_ms & 0xFF), static_cast<std::uint8_t>(pause_ms >> 8),
                code};
    }
    friend bool operator==(const MacroEventEntry&, const MacroEventEntry&) = default;
};

}  // namespace tarnwick

// DeviceInfoBlock: the reply of the device-information request (command 0x10), kept whole
// and read through accessors. A plain value type; usable from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "device/command_codes.h"

namespace tarnwick {

struct DeviceInfoBlock {
    std::array<std::uint8_t, frame::kReportSize> bytes{};  // reply numbering, zero beyond what came

    // The four model-code bytes as text; a zero byte ends the text early.
    std::string ModelCode() const;
    std::uint16_t SensorCode() const { return bytes[info::kSensorCode]; }
    std::uint8_t RateCapability() const { return bytes[info::kRateCapability]; }
    // Highest selectable report-rate index: 5, 6, 7, or 4 for anything else.
    int HighestRateIndex() const;
    std::uint8_t BatteryA() const { return bytes[info::kBatteryA]; }
    std::uint8_t BatteryB() const { return bytes[info::kBatteryB]; }
    // False when the mouse behind the interface cannot be reached (receiver without its mouse).
    bool LinkUp() const { return bytes[info::kLinkState] != 0; }
};

int HighestRateIndexFor(std::uint8_t rate_capability);

// The info reply as read; no value when fewer than 15 bytes came.
std::optional<DeviceInfoBlock> DecodeDeviceInfo(const std::uint8_t* data, std::size_t length);

}  // namespace tarnwick

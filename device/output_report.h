// OutputReport and the builders of every request of the mouse command set. Plain functions
// on value types, no I/O; the exchange of the device manager adds the checksum (byte 32)
// and sends the report with its write length. Usable from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/command_codes.h"
#include "device/macro_event_entry.h"

namespace tarnwick {

// The 65-byte request buffer (byte 0 = report number 0) and how many bytes of it go out.
struct OutputReport {
    std::array<std::uint8_t, frame::kReportSize> bytes{};
    std::size_t write_length = frame::kShortWrite;

    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    std::uint8_t command() const { return bytes[frame::kCommand]; }
};

// DPI stage set as the wire carries it (raw values already encoded for the sensor).
struct DpiStages {
    std::uint8_t selected = 0;  // 0..5
    std::uint8_t count = 1;     // 1..6
    std::array<std::uint16_t, kDpiStageCount> raw{};
    friend bool operator==(const DpiStages&, const DpiStages&) = default;
};

struct LightingSetting {
    std::uint8_t effect = 0;
    std::uint8_t brightness = 0;                                // 4 bits
    std::uint8_t speed = 0;                                     // 4 bits
    std::array<std::uint32_t, kLightingColourCount> colours{};  // 24-bit, red in the low byte
};

struct PowerOptions {
    std::uint8_t sleep_time = 0;
    std::uint8_t wake_on_move = 0;
    std::uint8_t lights_off_moving = 0;
    std::uint8_t button_response = 0;
    friend bool operator==(const PowerOptions&, const PowerOptions&) = default;
};

// Sum of bytes 5..31 modulo 256, the value byte 32 carries; the transport writes it into every
// command it sends. A shorter `frame` sums what it has.
std::uint8_t FrameChecksum(std::span<const std::uint8_t> frame);
std::uint8_t FrameChecksum(const OutputReport& report);
void ApplyChecksum(OutputReport& report);

// Writes a 24-bit colour as three bytes, low byte first, at `out`.
void PutColour(std::uint8_t* out, std::uint32_t colour);

// Read requests (0x10..0x17, 0x20): only byte 1 set; sequence, length and checksum stay zero.
OutputReport BuildReadRequest(std::uint8_t read_code);

OutputReport BuildSetReportRate(std::uint8_t rate_code);
OutputReport BuildSetDpiStages(const DpiStages& stages);
OutputReport BuildSetDpiColours(std::span<const std::uint32_t, kDpiStageCount> colours);
OutputReport BuildSetLighting(const LightingSetting& setting);
OutputReport BuildSetLiftOff(std::uint8_t liftoff_code, bool second_sensor, bool first_sensor);
OutputReport BuildSetPowerOptions(const PowerOptions& options);
// Button functions of buttons 0 to 8: the first 27 bytes of the key table (shorter tables
// are padded with zeros).
OutputReport BuildSetKeyTable(std::span<const std::uint8_t> key_table);
OutputReport BuildCycleReportRate();
OutputReport BuildRestoreLighting();
OutputReport BuildFactoryReset();

// The macro of one button: button index then four bytes per entry, cut into 27-byte packets.
// Empty when the data needs more than 15 packets (the packet index has four bits).
std::vector<OutputReport> BuildMacroPackets(std::uint8_t button_index,
                                            std::span<const MacroEventEntry> entries);

}  // namespace tarnwick

// Decoders of the replies to the read commands and of the unsolicited notification reports.
// Each takes the bytes as read (reply numbering: no report number) and their count, never
// reads beyond `length`, and gives no value when the input is too short to hold its fields.
// Pure functions; usable from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "device/command_codes.h"
#include "device/output_report.h"

namespace tarnwick {

struct LightingState {
    std::uint8_t effect = 0;
    std::uint8_t brightness = 0;
    std::uint8_t speed = 0;
    friend bool operator==(const LightingState&, const LightingState&) = default;
};

struct LiftOffState {
    std::uint8_t liftoff_code = 0;
    bool second_sensor = false;
    bool first_sensor = false;
    friend bool operator==(const LiftOffState&, const LiftOffState&) = default;
};

struct FirmwareVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

struct LinkStateNotification {
    bool connected = false;
    std::uint8_t battery_a = 0;  // 0: no battery information
    std::uint8_t battery_b = 0;
    friend bool operator==(const LinkStateNotification&, const LinkStateNotification&) = default;
};

struct DpiStageNotification {
    std::uint8_t selected = 0;
    std::uint8_t count = 0;
    friend bool operator==(const DpiStageNotification&, const DpiStageNotification&) = default;
};

using Notification = std::variant<LinkStateNotification, DpiStageNotification>;

// True when the reply carries status 0 (accepted); false for busy replies and short input.
bool IsAcceptedReply(const std::uint8_t* data, std::size_t length);

std::optional<std::uint8_t> DecodeReportRate(const std::uint8_t* data, std::size_t length);
std::optional<DpiStages> DecodeDpiStages(const std::uint8_t* data, std::size_t length);
std::optional<std::array<std::uint32_t, kDpiStageCount>> DecodeDpiColours(const std::uint8_t* data,
                                                                          std::size_t length);
std::optional<LightingState> DecodeLighting(const std::uint8_t* data, std::size_t length);
std::optional<LiftOffState> DecodeLiftOff(const std::uint8_t* data, std::size_t length);
std::optional<PowerOptions> DecodePowerOptions(const std::uint8_t* data, std::size_t length);
std::optional<FirmwareVersion> DecodeFirmwareVersion(const std::uint8_t* data, std::size_t length);

// The firmware version as the program shows it: "%X%02X" (0x01, 0x23 gives "123").
std::string FormatFirmwareVersion(const FirmwareVersion& version);

// A 0xC0 or 0xC2 report; no value for any other first byte or a report too short for its fields.
std::optional<Notification> DecodeNotification(const std::uint8_t* data, std::size_t length);

}  // namespace tarnwick

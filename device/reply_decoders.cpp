/*
 * Decodes reply and notification bytes into the value types the request builders take, mirroring
 * their layouts. Nibble pairs are split with High and Low, and multi-byte values are read low byte
 * first. Each decoder first checks through Holds that its last field's offset lies within
 * `length`, and gives no value otherwise. The values it reads are not range-checked.
 */
#include "device/reply_decoders.h"

#include <cstdio>
#include <string>

namespace tarnwick {
namespace {

constexpr std::size_t kAt = frame::kReplyPayload;

// True when `length` bytes reach offset `last` (inclusive).
bool Holds(const std::uint8_t* data, std::size_t length, std::size_t last) {
    // A null pointer also fails; a `last` of 3 needs a length of at least 4.
    return data != nullptr && length > last;
}

std::uint8_t High(std::uint8_t b) {
    return static_cast<std::uint8_t>(b >> 4);
}
std::uint8_t Low(std::uint8_t b) {
    return static_cast<std::uint8_t>(b & 0x0F);
}

// Reply offsets of the fields.
constexpr std::size_t kDpiLast = kAt + 1 + 4 * (kDpiStageCount - 1) + 1;  // high byte of stage 5
// This is the last byte of the last three-byte colour.
constexpr std::size_t kColourLast = kAt + 3 * kDpiStageCount - 1;
// Notification offsets count from byte 0 of the report, not from the reply payload.
constexpr std::size_t kLinkBatteryB = 3;
constexpr std::size_t kNotifyField = 1;
constexpr std::size_t kLinkBatteryA = 2;

}  // namespace

bool IsAcceptedReply(const std::uint8_t* data, std::size_t length) {
    return Holds(data, length, frame::kReplyStatus) && data[frame::kReplyStatus] == frame::kStatusAccepted;
}

std::optional<std::uint8_t> DecodeReportRate(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kAt)) return std::nullopt;
    return data[kAt];
}

std::optional<DpiStages> DecodeDpiStages(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kDpiLast)) return std::nullopt;
    DpiStages stages;
    stages.selected = High(data[kAt]);
    // Neither nibble is range-checked, so a count of 0 or one above the stage count comes back as
    // read.
    stages.count = Low(data[kAt]);
    for (int s = 0; s < kDpiStageCount; ++s) {
        const std::size_t at = kAt + 1 + 4 * static_cast<std::size_t>(s);
        // Only the first pair of each stage's four bytes is read; the second pair, which
        // BuildSetDpiStages writes equal to it, is ignored.
        stages.raw[s] = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    }
    return stages;
}

std::optional<std::array<std::uint32_t, kDpiStageCount>> DecodeDpiColours(const std::uint8_t* data,
                                                                          std::size_t length) {
    if (!Holds(data, length, kColourLast)) return std::nullopt;
    std::array<std::uint32_t, kDpiStageCount> colours{};
    for (int s = 0; s < kDpiStageCount; ++s) {
        const std::uint8_t* c = data + kAt + 3 * static_cast<std::size_t>(s);
        colours[s] = static_cast<std::uint32_t>(c[0]) | (static_cast<std::uint32_t>(c[1]) << 8) |
                     (static_cast<std::uint32_t>(c[2]) << 16);
    }
    return colours;
}

std::optional<LightingState> DecodeLighting(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kAt + 1)) return std::nullopt;
    return LightingState{data[kAt], High(data[kAt + 1]), Low(data[kAt + 1])};
}

std::optional<LiftOffState> DecodeLiftOff(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kAt + 2)) return std::nullopt;
    // Only a byte of exactly 1 reads as on; values such as 2 or 0xFF read as off.
    return LiftOffState{data[kAt], data[kAt + 1] == 1, data[kAt + 2] == 1};
}

std::optional<PowerOptions> DecodePowerOptions(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kAt + 3)) return std::nullopt;
    return PowerOptions{data[kAt], data[kAt + 1], data[kAt + 2], data[kAt + 3]};
}

std::optional<FirmwareVersion> DecodeFirmwareVersion(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, kAt + 1)) return std::nullopt;
    return FirmwareVersion{data[kAt], data[kAt + 1]};
}

std::string FormatFirmwareVersion(const FirmwareVersion& version) {
    char text[8];
    // Each byte takes at most two hex digits, so eight chars hold any result with its terminator;
    // major 0x0A and minor 0x05 give "A05".
    std::snprintf(text, sizeof text, "%X%02X", version.major, version.minor);
    return text;
}

std::optional<Notification> DecodeNotification(const std::uint8_t* data, std::size_t length) {
    if (!Holds(data, length, 0)) return std::nullopt;
    switch (data[0]) {
        case notify::kLinkState:
            // The link-state report needs its battery byte at offset 3, so at least four bytes.
            if (!Holds(data, length, kLinkBatteryB)) return std::nullopt;
            // The link reads as connected only when byte 1 equals the connected code; any other
            // value reads as disconnected.
            return LinkStateNotification{data[kNotifyField] == notify::kLinkConnected, data[kLinkBatteryA],
                                         data[kLinkBatteryB]};
        case notify::kDpiStage:
            if (!Holds(data, length, kNotifyField)) return std::nullopt;
            // The nibble order matches the DPI stage reply: selected stage high, count low.
            return DpiStageNotification{High(data[kNotifyField]), Low(data[kNotifyField])};
        default:
            return std::nullopt;
    }
}

}  // namespace tarnwick

// Named constants of the HID transport: interface usages, report lengths and offsets,
// time-outs, retry counts and the values of the channel records. Constants only; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/device_entry.h"

namespace tarnwick {

// The interface that carries the command frames, and the firmware-update interface.
inline constexpr std::uint16_t kCommandUsagePage = 0x0001;
inline constexpr std::uint16_t kCommandUsage = 0x0000;
inline constexpr std::uint16_t kUpdateUsagePage = 0xFFEF;
inline constexpr std::uint16_t kUpdateUsage = 0x0000;

// Command frames: 33 bytes (report number, 31 header and payload bytes, checksum) or 65.
inline constexpr std::size_t kShortReportLength = 33;
inline constexpr std::size_t kLongReportLength = 65;
inline constexpr std::size_t kReportNumberOffset = 0;
inline constexpr std::size_t kCommandOffset = 1;
inline constexpr std::size_t kChecksumOffset = 32;
inline constexpr std::uint8_t kUnnumberedReport = 0x00;
// Replies carry no report number: byte 1 is the status, 0 when the device accepted the request.
inline constexpr std::size_t kReplyStatusOffset = 1;
inline constexpr std::size_t kReplyCodeOffset = 0;  // the request's command code
inline constexpr std::uint8_t kReplyStatusAccepted = 0x00;

// The device-information request the transport sends on its own while identifying channels.
inline constexpr std::uint8_t kDeviceInfoRequest = 0x10;
inline constexpr std::size_t kIdentityOffset = 4;
inline constexpr std::size_t kIdentityLength = 4;

// Receiver status report: byte 0 = 0xC0, byte 1 = 1 when the mouse behind it is connected.
inline constexpr std::size_t kReceiverReportLength = 33;
inline constexpr std::uint8_t kReceiverStatusReport = 0xC0;
inline constexpr std::size_t kReceiverLinkOffset = 1;
inline constexpr std::uint8_t kReceiverMouseConnected = 1;

// Firmware-update reports.
inline constexpr std::size_t kUpdateReportLength = 64;

// Time-outs and retries, in milliseconds and attempts.
inline constexpr int kReplyReadTimeoutMs = 30;
inline constexpr int kReplyReadAttempts = 50;
inline constexpr int kInfoRetryDelayMs = 500;
inline constexpr int kNotificationTimeoutMs = 100;
inline constexpr int kReceiverStatusTimeoutMs = 10;
inline constexpr int kUpdateRewritePauseMs = 3;
inline constexpr int kUpdateReadPauseMs = 5;
inline constexpr int kUpdateReadTimeoutMs = 1000;
// Notification waits are read in slices this long so that a queued task can cut them short.
inline constexpr int kNotificationSliceMs = 2;

// Text bounds of a channel record.
inline constexpr std::size_t kMaxPathBytes = 1023;
inline constexpr std::size_t kMaxProductChars = 512;

// Device types (kNoDeviceType, kUnmatchedDeviceType: catalog/device_entry.h), modes and online
// states of a channel.
inline constexpr std::size_t kMinDevIdChars = 4;
// The connection modes are the catalogue's (kModeCable, kModeReceiver); a channel's "direct"
// mode is the cable one.
inline constexpr int kModeDirect = kModeCable;
inline constexpr int kOnlineStateOffline = 0;
inline constexpr int kOnlineStateOnline = 1;
inline constexpr int kOnlineStateOther = 2;

// ConnectionKind results.
inline constexpr int kConnectionCable = 0;
inline constexpr int kConnectionReceiver = 1;
inline constexpr int kConnectionNone = -1;

}  // namespace tarnwick

// Named constants of the HID transport: interface usages, report lengths and offsets,
// time-outs, retry counts and the values of the channel records. Constants only; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/device_entry.h"
#include "device/command_codes.h"

namespace tarnwick {

// The interface that carries the command frames, and the firmware-update interface.
inline constexpr std::uint16_t kCommandUsagePage = 0x0001;
inline constexpr std::uint16_t kCommandUsage = 0x0000;
inline constexpr std::uint16_t kUpdateUsagePage = 0xFFEF;
inline constexpr std::uint16_t kUpdateUsage = 0x0000;

// Command frames: 33 bytes (report number, 31 header and payload bytes, checksum) or 65. The
// frame layout itself lives in command_codes.h; these are the transport's names for it.
inline constexpr std::size_t kShortReportLength = frame::kShortWrite;
inline constexpr std::size_t kLongReportLength = frame::kLongWrite;
inline constexpr std::size_t kReportNumberOffset = frame::kReportNumber;
inline constexpr std::size_t kCommandOffset = frame::kCommand;
inline constexpr std::size_t kChecksumOffset = frame::kChecksum;
inline constexpr std::uint8_t kUnnumberedReport = frame::kUnnumbered;
// Replies carry no report number: byte 1 is the status, 0 when the device accepted the request.
inline constexpr std::size_t kReplyStatusOffset = frame::kReplyStatus;
inline constexpr std::uint8_t kReplyStatusAccepted = frame::kStatusAccepted;

// The device-information request the transport sends on its own while identifying channels.
inline constexpr std::uint8_t kDeviceInfoRequest = cmd::kReadDeviceInfo;
inline constexpr std::size_t kIdentityOffset = 4;
inline constexpr std::size_t kIdentityLength = 4;

// Receiver status report: byte 0 = 0xC0, byte 1 = 1 when the mouse behind it is connected.
inline constexpr std::size_t kReceiverReportLength = 33;
inline constexpr std::uint8_t kReceiverStatusReport = notify::kLinkState;
inline constexpr std::size_t kReceiverLinkOffset = 1;
inline constexpr std::uint8_t kReceiverMouseConnected = notify::kLinkConnected;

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
// Without an input descriptor (the hidapi backend) a notification wait is read in slices this
// long so that a queued task can cut it short.
inline constexpr int kNotificationSliceMs = 2;
// Reports of one channel kept aside while an exchange or a status check read past them.
inline constexpr std::size_t kMaxPendingReports = 16;

// Text bounds of a channel record.
inline constexpr std::size_t kMaxPathBytes = 1023;
inline constexpr std::size_t kMaxProductChars = 512;

// Device types, modes and online states of a channel.
inline constexpr int kNoDeviceType = 0;
inline constexpr int kUnmatchedDeviceType = 101;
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

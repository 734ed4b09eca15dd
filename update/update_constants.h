// Fixed values of the update chain: offer kinds, update states, request settings, progress
// values, firmware dialog steps, file-name formats and size bounds. (The task codes 23, 24,
// 26 and 27 belong to the device worker's task list.)
// Constants only; usable from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tarnwick {

namespace update {

// First parameter of the offer message (1692) to the main window.
enum class OfferKind { kProgram = 1, kFirmware = 2 };

// Program and firmware update states of the main window.
inline constexpr int kStateNotChecked = 0;
inline constexpr int kStateOffered = 1;
inline constexpr int kStateUpToDate = 2;

// A server version text is taken only with this many characters (1 up to the limit).
inline constexpr std::size_t kMaxProgramVersionChars = 10;
inline constexpr std::size_t kMaxFirmwareVersionChars = 9;

// Request settings: the update server knows the program by this agent.
inline constexpr char kUserAgent[] = "IIC2.0/PC 5.5.0000";
inline constexpr char kAcceptHeader[] = "Accept: */*";
inline constexpr std::size_t kReadPieceBytes = 10240;

// Download progress values in percent.
inline constexpr int kProgressNone = 0;
inline constexpr int kProgressHandleOpen = 2;
inline constexpr int kProgressAddressOpen = 8;
inline constexpr int kProgressFileReady = 10;
inline constexpr int kProgressPiecesSpan = 90;  // 10 + 90 * k / N
inline constexpr int kProgressDone = 100;

// Firmware dialog steps in percent (their texts are language texts 590 to 593).
inline constexpr int kStepDownloading = 5;
inline constexpr int kStepUnpacking = 7;
inline constexpr int kStepSending = 10;
inline constexpr int kStepComplete = 100;
// The worker's pauses around the end of the firmware dialog.
inline constexpr std::chrono::milliseconds kFirmwareDialogPause{100};

// Server layout: formats applied to the configured addresses as they stand.
inline constexpr char kProgramVersionFile[] = "version";
inline constexpr char kProgramPackageAddress[] = "%s//%s";
inline constexpr char kProgramPackageName[] = "Mouse-Setup-%s.zip";
inline constexpr char kInstallerName[] = "Mouse-Setup-%s.run";
inline constexpr char kInstallerSignatureName[] = "Mouse-Setup-%s.run.sig";
inline constexpr char kFirmwareVersionFile[] = "/mouse/version";
inline constexpr char kFirmwarePackageAddress[] = "%s//mouse//%s";
inline constexpr char kFirmwarePackageName[] = "firmware-%s.zip";
inline constexpr char kFirmwareImageNameA[] = "firmware     -%s.bin";  // five spaces before the hyphen
inline constexpr char kFirmwareImageNameB[] = "firmware-%s.bin";
inline constexpr char kWorkingFolderName[] = "temp";

// Bounds beyond which a download or an unpacked file is refused.
inline constexpr std::uint64_t kMaxVersionFileBytes = 4 * 1024;
// Overall deadlines of the requests (see FetchLimits).
inline constexpr std::chrono::milliseconds kVersionFileDeadline{5000};
inline constexpr std::chrono::milliseconds kPackageDeadlineFloor{30000};
inline constexpr std::uint64_t kSlowestPackageBytesPerSecond = 16 * 1024;
inline constexpr std::uint64_t kMaxPackageBytes = 512ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxUnpackedBytes = 1024ull * 1024 * 1024;
// The firmware report numbers blocks of 16 bytes with two bytes: larger images would wrap.
// An Ed25519 signature file: 64 bytes, or their base64 text with a line end.
inline constexpr std::uint64_t kMaxSignatureBytes = 4096;
inline constexpr std::uint64_t kMaxFirmwareImageBytes = 65536ull * 16;

}  // namespace update
}  // namespace tarnwick

// Named codes and fixed values of the mouse command frame: command codes, frame offsets,
// length fields, notification bytes, report-rate codes, macro entry kinds and the firmware
// report format. Constants only; usable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwick {

// Command codes (request byte 1). Write and read codes of one setting differ by 0x10.
namespace cmd {
inline constexpr std::uint8_t kSetReportRate = 0x02;
inline constexpr std::uint8_t kSetDpiStages = 0x03;
inline constexpr std::uint8_t kSetDpiColours = 0x04;
inline constexpr std::uint8_t kSetLighting = 0x05;
inline constexpr std::uint8_t kSetLiftOff = 0x06;
inline constexpr std::uint8_t kSetPowerOptions = 0x07;
inline constexpr std::uint8_t kSetMacro = 0x08;
inline constexpr std::uint8_t kSetKeyTable = 0x09;
inline constexpr std::uint8_t kCycleReportRate = 0x0D;  // variant B only
inline constexpr std::uint8_t kRestoreLighting = 0x0E;
inline constexpr std::uint8_t kFactoryReset = 0x0F;
inline constexpr std::uint8_t kReadDeviceInfo = 0x10;
inline constexpr std::uint8_t kReadOpen = 0x11;
inline constexpr std::uint8_t kReadReportRate = 0x12;
inline constexpr std::uint8_t kReadDpiStages = 0x13;
inline constexpr std::uint8_t kReadDpiColours = 0x14;
inline constexpr std::uint8_t kReadLighting = 0x15;
inline constexpr std::uint8_t kReadLiftOff = 0x16;
inline constexpr std::uint8_t kReadPowerOptions = 0x17;
inline constexpr std::uint8_t kReadFirmwareVersion = 0x20;
}  // namespace cmd

// Request frame layout (offsets in the 65-byte output buffer, byte 0 = report number).
namespace frame {
inline constexpr std::size_t kReportSize = 65;
inline constexpr std::size_t kShortWrite = 33;  // report number, 31 bytes, checksum
inline constexpr std::size_t kLongWrite = 65;
inline constexpr std::size_t kReportNumber = 0;
inline constexpr std::uint8_t kUnnumbered = 0x00;
inline constexpr std::size_t kCommand = 1;
inline constexpr std::size_t kStatus = 2;
inline constexpr std::size_t kSequence = 3;
inline constexpr std::size_t kLength = 4;
inline constexpr std::size_t kPayload = 5;
inline constexpr std::size_t kMaxPayload = 27;
inline constexpr std::size_t kChecksum = 32;
inline constexpr std::uint8_t kSinglePacket = 0x01;
// Reply offsets: one lower than in the request, as replies carry no report number.
inline constexpr std::size_t kReplyCommand = 0;
inline constexpr std::size_t kReplyStatus = 1;
inline constexpr std::size_t kReplyPayload = 4;
inline constexpr std::uint8_t kStatusAccepted = 0x00;
}  // namespace frame

// Length fields (request byte 4) as the device expects them; not always the byte count.
namespace lenfield {
inline constexpr std::uint8_t kReportRate = 0x01;
inline constexpr std::uint8_t kDpiStages = 0x25;
inline constexpr std::uint8_t kDpiColours = 0x12;
inline constexpr std::uint8_t kLiftOff = 0x05;
inline constexpr std::uint8_t kPowerOptions = 0x04;
inline constexpr std::uint8_t kKeyTable = 0x0F;
inline constexpr std::uint8_t kOneByte = 0x01;
inline constexpr std::uint8_t kLightingPlain = 0x02;  // effects 0, 4, 5
inline constexpr std::uint8_t kLightingEffect1 = 0x03;
inline constexpr std::uint8_t kLightingEffect2 = 0x18;
inline constexpr std::uint8_t kLightingEffect3 = 0x05;
inline constexpr std::uint8_t kLightingUnknown = 0x00;
}  // namespace lenfield

// Fixed payload values of the one-byte commands.
namespace cmdvalue {
inline constexpr std::uint8_t kCycleReportRate = 0x01;
inline constexpr std::uint8_t kRestoreLighting = 0x01;
inline constexpr std::uint8_t kFactoryReset = 0xFF;
}  // namespace cmdvalue

inline constexpr int kDpiStageCount = 6;
inline constexpr int kLightingColourCount = 7;
inline constexpr int kKeyTableWireBytes = 27;  // buttons 0 to 8, three bytes each
inline constexpr int kMaxMacroPackets = 15;    // the packet index has four bits

// Lighting effects with a payload of their own.
namespace effect {
inline constexpr std::uint8_t kSteady = 0;
inline constexpr std::uint8_t kEffect1 = 1;
inline constexpr std::uint8_t kColourCycle = 2;  // carries seven colours
inline constexpr std::uint8_t kSingleColour = 3;
inline constexpr std::uint8_t kEffect4 = 4;
inline constexpr std::uint8_t kEffect5 = 5;
}  // namespace effect

// Report-rate codes (command 0x02 and the 0x12 reply).
namespace rate {
inline constexpr std::uint8_t k125Hz = 0x08;
inline constexpr std::uint8_t k250Hz = 0x04;
inline constexpr std::uint8_t k500Hz = 0x02;
inline constexpr std::uint8_t k1000Hz = 0x01;
inline constexpr std::uint8_t k2000Hz = 0x10;
inline constexpr std::uint8_t k4000Hz = 0x20;
inline constexpr std::uint8_t k8000Hz = 0x40;
// Report-rate capability byte of the device information and the highest rate index it means.
inline constexpr std::uint8_t kCapability2000 = 0x10;
inline constexpr std::uint8_t kCapability4000 = 0x20;
inline constexpr std::uint8_t kCapability8000 = 0x40;
inline constexpr int kIndex1000 = 4;
inline constexpr int kIndex2000 = 5;
inline constexpr int kIndex4000 = 6;
inline constexpr int kIndex8000 = 7;
}  // namespace rate

// Unsolicited input reports, recognised by their first byte.
namespace notify {
inline constexpr std::uint8_t kLinkState = 0xC0;
inline constexpr std::uint8_t kDpiStage = 0xC2;
inline constexpr std::uint8_t kLinkConnected = 0x01;
}  // namespace notify

// Device-information reply offsets (reply numbering).
namespace info {
inline constexpr std::size_t kModelCode = 4;
inline constexpr std::size_t kModelCodeLength = 4;
inline constexpr std::size_t kSpare = 8;  // bytes 8 and 9, unused by the program
inline constexpr std::size_t kSensorCode = 10;
inline constexpr std::size_t kRateCapability = 11;
inline constexpr std::size_t kBatteryB = 12;
inline constexpr std::size_t kBatteryA = 13;
inline constexpr std::size_t kLinkState = 14;
inline constexpr std::size_t kMinimumLength = 15;
}  // namespace info

// MacroEventEntry kinds (byte 0 of each four-byte entry).
namespace macrokind {
inline constexpr std::uint8_t kKeyPress = 0x30;
inline constexpr std::uint8_t kKeyRelease = 0xB0;
inline constexpr std::uint8_t kModifierPress = 0x20;
inline constexpr std::uint8_t kModifierRelease = 0xA0;
inline constexpr std::uint8_t kMouseButtonPress = 0x10;
inline constexpr std::uint8_t kMouseButtonRelease = 0x90;
}  // namespace macrokind

// Firmware reports on the vendor interface (64 bytes, byte 0 is the report number).
namespace fw {
inline constexpr std::uint16_t kUsagePage = 0xFFEF;
inline constexpr std::uint16_t kUsage = 0x0000;
inline constexpr std::size_t kReportSize = 64;
inline constexpr std::uint8_t kReportId = 0x05;
inline constexpr std::uint8_t kMarker = 0x02;  // byte 1 of every report
inline constexpr std::uint8_t kFill = 0xFF;
inline constexpr std::uint8_t kStartKind = 0x02;  // bytes 2..5 of the start report: 02 00 01 FF
inline constexpr std::uint8_t kStartArg = 0x01;
inline constexpr std::uint8_t kEndKind = 0x06;  // bytes 2..5 of the end report: 06 00 02 FF
inline constexpr std::uint8_t kEndArg = 0x02;
inline constexpr std::size_t kKindOffset = 2;
inline constexpr std::size_t kFirstBlock = 4;
inline constexpr std::size_t kBlockSize = 20;  // number (2), image bytes (16), CRC (2)
inline constexpr std::size_t kBlockData = 16;
inline constexpr std::size_t kBlocksPerReport = 3;
inline constexpr std::uint8_t kBytesPerBlockField = 20;  // byte 2 = 20 x number of blocks
}  // namespace fw

// The command collection of the device: usage page 1, usage 0.
namespace hidusage {
inline constexpr std::uint16_t kGenericDesktop = 0x0001;
inline constexpr std::uint16_t kCommandUsage = 0x0000;
inline constexpr std::uint16_t kMouse = 0x0002;
inline constexpr std::uint16_t kKeyboard = 0x0006;
}  // namespace hidusage

}  // namespace tarnwick

// Sending a firmware image to the mouse's update interface: a start report, data reports of
// up to three 16-byte blocks (block number, image bytes, CRC-16/MODBUS) and an end report.
// Thread rules: a FirmwareTransfer runs on the thread that calls Transfer (the device worker);
// its callbacks are called on that thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "device/command_codes.h"
#include "device/transport_sleep.h"

namespace tarnwick {

class HidDeviceManager;

using FirmwareReport = std::array<std::uint8_t, fw::kReportSize>;

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001, no final XOR.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

FirmwareReport MakeFirmwareStartReport();
FirmwareReport MakeFirmwareEndReport();
// A data report for 1..48 image bytes whose first block has number `first_block`. The bytes fill
// complete 16-byte blocks first; the last block is padded with 0xFF. More than 48 bytes are cut.
FirmwareReport MakeFirmwareDataReport(std::span<const std::uint8_t> image_part, std::uint16_t first_block);

struct FirmwareTransferResult {
    bool started = false;        // the start report was delivered
    bool data_complete = false;  // every data report was delivered
    bool ended = false;          // the end report was delivered
    int data_reports_sent = 0;   // data reports delivered, the last short one included
};

class FirmwareTransfer {
  public:
    // Delivers one report; true when it counts as delivered.
    using DeliverFunction = std::function<bool(const FirmwareReport&)>;
    // Progress in percent (10..100) after each full data report.
    using ProgressFunction = std::function<void(int percent)>;

    FirmwareTransfer(DeliverFunction deliver, ProgressFunction progress, SleepFunction sleep = RealSleep());

    // Sends the image. Blocks for the I/O and the pauses after the first two data reports.
    FirmwareTransferResult Transfer(std::span<const std::uint8_t> image);

  private:
    bool SendData(std::span<const std::uint8_t> image, FirmwareTransferResult& result);

    DeliverFunction deliver_;
    ProgressFunction progress_;
    SleepFunction sleep_;
};

// A transfer through the manager's update channel (HidDeviceManager::WriteUpdateBlock), which
// the caller has opened with OpenUpdateInterface.
FirmwareTransferResult TransferFirmware(HidDeviceManager& manager, std::span<const std::uint8_t> image,
                                        FirmwareTransfer::ProgressFunction progress,
                                        SleepFunction sleep = RealSleep());

}  // namespace tarnwick

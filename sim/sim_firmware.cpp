/*
 * Checks 64-byte firmware reports and rebuilds the image they carry. Accept checks the common
 * header and treats an exact start report as a full reset. It refuses other reports before a start
 * or after an end, and hands data reports to AcceptData. AcceptData checks each 20-byte block's
 * CRC and number, then appends its 16 data bytes. next_block_ carries the expected block number
 * from one report to the next.
 */
#include "sim/sim_firmware.h"

#include <algorithm>

namespace tarnwick::sim {
namespace {

constexpr std::size_t kReportSize = 64;
constexpr std::uint8_t kReportId = 0x05;
constexpr std::uint8_t kMarker = 0x02;
constexpr std::uint8_t kStart[] = {0x02, 0x00, 0x01, 0xFF};  // bytes 2..5
constexpr std::uint8_t kEnd[] = {0x06, 0x00, 0x02, 0xFF};
constexpr std::size_t kFirstBlock = 4;
constexpr std::size_t kBlockSize = 20;
constexpr std::size_t kBlockData = 16;
constexpr std::size_t kCrcCovered = 18;
constexpr int kMaxBlocks = 3;

bool AllFill(const std::uint8_t* from, const std::uint8_t* to) {
    return std::all_of(from, to, [](std::uint8_t b) { return b == 0xFF; });
}

}  // namespace

// Works bitwise, low bit first: each byte is XORed into the low byte, then each of eight shifts
// XORs in 0xA001 when the bit shifted out was 1. A zero length returns 0xFFFF unchanged.
std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

bool SimFirmwareEndpoint::Accept(const std::uint8_t* data, std::size_t length) {
    if (length != kReportSize || data[0] != kReportId || data[1] != kMarker || data[3] != 0x00) {
        ++state_.format_errors;
        return false;
    }
    // A start report is honoured at any point, even mid-transfer, and wipes the image and every
    // count.
    if (std::equal(std::begin(kStart), std::end(kStart), data + 2) && AllFill(data + 6, data + kReportSize)) {
        state_ = SimFirmwareState{};
        state_.started = true;
        state_.reports = 1;
        next_block_ = 0;
        return true;
    }
    if (!state_.started || state_.ended) {
        ++state_.format_errors;
        return false;
    }
    ++state_.reports;
    if (std::equal(std::begin(kEnd), std::end(kEnd), data + 2) && AllFill(data + 6, data + kReportSize)) {
        state_.ended = true;
        return true;
    }
    // Byte 2 of a data report is its used length: 20, 40 or 60 give one to three blocks, and every
    // byte after the last block must be 0xFF; for 40 that is bytes 44 to 63.
    const int blocks = data[2] / static_cast<int>(kBlockSize);
    if (data[2] % kBlockSize != 0 || blocks < 1 || blocks > kMaxBlocks ||
        !AllFill(data + kFirstBlock + blocks * kBlockSize, data + kReportSize)) {
        ++state_.format_errors;
        return false;
    }
    ++state_.data_reports;
    return AcceptData(data, blocks);
}

bool SimFirmwareEndpoint::AcceptData(const std::uint8_t* report, int blocks) {
    bool ok = true;
    for (int b = 0; b < blocks; ++b) {
        const std::uint8_t* block = report + kFirstBlock + b * kBlockSize;
        const int number = block[0] | (block[1] << 8);
        const std::uint16_t crc = static_cast<std::uint16_t>(block[18] | (block[19] << 8));
        // The CRC covers the block number and data (bytes 0 to 17) and is stored low byte first in
        // bytes 18 and 19; a failing block leaves next_block_ where it was, so the blocks after it
        // fail the sequence check.
        if (crc != Crc16Modbus(block, kCrcCovered)) {
            ++state_.crc_errors;
            ok = false;
            continue;
        }
        if (number != next_block_) {
            ++state_.sequence_errors;
            ok = false;
            continue;
        }
        state_.image.insert(state_.image.end(), block + 2, block + 2 + kBlockData);
        ++state_.blocks;
        ++next_block_;
    }
    return ok;
}

}  // namespace tarnwick::sim

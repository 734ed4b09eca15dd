// The simulated firmware-update endpoint: checks each 64-byte firmware report, verifies every
// block's CRC-16/MODBUS and reassembles the image. Not thread-safe on its own; SimBackend
// calls it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick::sim {

// What the endpoint has seen of the current (or last) transfer.
struct SimFirmwareState {
    bool started = false;  // a start report came
    bool ended = false;    // an end report came after the start
    int reports = 0;       // every report accepted by the endpoint, start and end included
    int data_reports = 0;
    int blocks = 0;                   // blocks appended to the image
    int crc_errors = 0;               // blocks whose CRC did not match (not appended)
    int sequence_errors = 0;          // blocks whose number was not the next one (not appended)
    int format_errors = 0;            // reports of a wrong size, marker, kind or fill
    std::vector<std::uint8_t> image;  // 16 bytes per block, a short last block's 0xFF padding included

    // True when a transfer went from start to end without any error.
    bool Clean() const {
        return started && ended && crc_errors == 0 && sequence_errors == 0 && format_errors == 0;
    }
};

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001, no final XOR.
std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length);

class SimFirmwareEndpoint {
  public:
    // Takes one written report. Returns false when the report was malformed or a block failed.
    bool Accept(const std::uint8_t* data, std::size_t length);
    const SimFirmwareState& state() const { return state_; }

  private:
    bool AcceptData(const std::uint8_t* report, int blocks);

    SimFirmwareState state_;
    int next_block_ = 0;
};

}  // namespace tarnwick::sim

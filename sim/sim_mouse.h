// A simulated mouse: the settings a real one keeps and its answers to the command frames.
// SimMouse itself is not thread-safe; SimBackend (sim_backend.h) owns every SimMouse and
// calls it only under its own lock. SimMouseConfig and SimMouseState are plain values.
//
// The interpretation of the frames here is written on its own, from the wire layout, and
// not with the program's builders and decoders, so that it can serve as their oracle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarnwick::sim {

// Everything the command set reads and writes.
struct SimMouseState {
    std::uint8_t report_rate = 0x01;
    std::uint8_t dpi_selected = 1;
    std::uint8_t dpi_count = 4;
    // Raw wire values; the defaults are 800, 1600, 2400, 3200, 6400 and 10000 DPI on the
    // default sensor 0x11 (set them anew when choosing another sensor).
    std::array<std::uint16_t, 6> dpi_raw_x = {16, 32, 48, 64, 128, 200};
    std::array<std::uint16_t, 6> dpi_raw_y = {16, 32, 48, 64, 128, 200};
    std::array<std::uint32_t, 6> dpi_colours = {0x0009F1, 0xEF6B00, 0x4CF500, 0x20A3FF, 0xFFFF00, 0xC9018F};
    std::uint8_t light_effect = 0;
    std::uint8_t light_brightness = 0;
    std::uint8_t light_speed = 0;
    std::array<std::uint32_t, 7> light_colours{};
    std::uint8_t liftoff = 1;
    bool second_sensor = false;
    bool first_sensor = false;
    std::uint8_t sleep_time = 6;
    std::uint8_t wake_on_move = 1;
    std::uint8_t lights_off_moving = 0;
    std::uint8_t button_response = 0;
    std::array<std::uint8_t, 27> key_table{};  // buttons 0 to 8, three bytes each
    // Macro data per button: four bytes per entry (kind, pause low, pause high, code).
    std::map<std::uint8_t, std::vector<std::uint8_t>> macros;
    // Counts of the commands without a setting of their own.
    int factory_resets = 0;
    int lighting_restores = 0;
    int rate_cycles = 0;

    bool operator==(const SimMouseState&) const = default;
};

// Sim-side reply statuses; anything but Accepted makes the program keep reading.
enum class SimStatus : std::uint8_t { Accepted = 0, Busy = 1, BadFrame = 2, BadChecksum = 3, BadValue = 4 };

struct SimMouseConfig {
    std::string model_code = "M001";  // info bytes 4..7; shorter codes are padded with zero bytes
    std::uint8_t sensor_code = 0x11;
    std::uint8_t rate_capability = 0x00;  // 0x10 / 0x20 / 0x40: up to 2000 / 4000 / 8000 Hz
    std::uint8_t battery_a = 0x64;
    std::uint8_t battery_b = 0x00;
    std::uint8_t firmware_major = 0x01;
    std::uint8_t firmware_minor = 0x23;
    std::array<std::uint8_t, 2> info_spare = {0x00, 0x00};  // info bytes 8 and 9
    // Reject frames with a wrong checksum, sequence or length byte (status BadFrame/BadChecksum).
    bool strict_frames = true;
    SimMouseState factory;  // the state at creation and after a factory reset
};

class SimMouse {
  public:
    explicit SimMouse(SimMouseConfig config);

    // Carries out one request (`request` as written: byte 0 is the report number, zero-padded
    // to 65 bytes) and returns the 64-byte reply (no report number; byte 1 = status).
    std::vector<std::uint8_t> Handle(const std::array<std::uint8_t, 65>& request);

    // The 0x10 reply as the mouse's own interface or its receiver gives it.
    std::vector<std::uint8_t> InfoReply(bool link_up) const;

    // The DPI button: selects the next stage and returns the 0xC2 report.
    std::vector<std::uint8_t> PressDpiButton();

    const SimMouseConfig& config() const { return config_; }
    SimMouseConfig& config() { return config_; }
    const SimMouseState& state() const { return state_; }
    void set_state(const SimMouseState& state) { state_ = state; }
    int rejected_frames() const { return rejected_; }

  private:
    SimStatus Apply(const std::array<std::uint8_t, 65>& request, std::vector<std::uint8_t>& reply);
    SimStatus ApplyDpiStages(const std::uint8_t* payload);
    SimStatus ApplyLighting(std::uint8_t length, const std::uint8_t* payload);
    SimStatus ApplyMacroPacket(std::uint8_t sequence, std::uint8_t length, const std::uint8_t* payload);
    void FillRead(std::uint8_t code, std::vector<std::uint8_t>& reply) const;

    SimMouseConfig config_;
    SimMouseState state_;
    std::vector<std::uint8_t> macro_buffer_;  // packets of the macro being received
    int macro_packets_expected_ = 0;
    int macro_packets_seen_ = 0;
    int rejected_ = 0;
};

}  // namespace tarnwick::sim

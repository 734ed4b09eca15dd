/*
 * Plays the mouse's side of the command protocol against an in-memory SimMouseState. Handle
 * prepares a 64-byte reply that echoes the command code, and Apply checks the checksum and fixed
 * frame bytes before routing the request. Read codes go to FillRead, macro packets to
 * ApplyMacroPacket and lighting to ApplyLighting; other writes go through the kWriteRules table
 * and a switch. Apply's status goes into reply byte 1; when it is not Accepted, the payload is
 * zeroed and rejected_ grows. Macro packets are reassembled across calls in macro_buffer_ with two
 * counters, so their order of arrival matters.
 */
#include "sim/sim_mouse.h"

#include <algorithm>
#include <utility>

#include "device/command_codes.h"

namespace tarnwick::sim {
namespace {

// Request layout as the mouse sees it (byte 0 is the report number).
constexpr std::size_t kReqCode = 1;
// Request offsets count byte 0, the report number, so the payload spans bytes 5 to 31, the 27
// bytes that the checksum at byte 32 covers.
constexpr std::size_t kReqSequence = 3;
constexpr std::size_t kReqLength = 4;
constexpr std::size_t kReqPayload = 5;
constexpr std::size_t kReqChecksum = 32;
constexpr std::size_t kMaxPayload = 27;
// Reply layout (no report number).
constexpr std::size_t kReplySize = 64;
// Reply offsets have no report number: byte 0 echoes the command code, byte 1 is the status, byte
// 2 the packet byte, and the payload starts at byte 4.
constexpr std::size_t kRepStatus = 1;
constexpr std::size_t kRepSequence = 2;
constexpr std::size_t kRepPayload = 4;
constexpr std::uint8_t kOnePacket = 0x01;

std::uint32_t Colour(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

void PutColour(std::uint8_t* p, std::uint32_t colour) {
    p[0] = static_cast<std::uint8_t>(colour);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour >> 16);
}

bool IsFlag(std::uint8_t b) {
    return b == 0 || b == 1;
}

// Codes 0x08, 0x04, 0x02 and 0x01 pass for any capability; 0x10, 0x20 and 0x40 each need a
// capability at least as high, so the default capability 0x00 allows only the first four.
bool IsRateCode(std::uint8_t code, std::uint8_t capability) {
    switch (code) {
        case 0x08:
        case 0x04:
        case 0x02:
        case 0x01:
            return true;
        case 0x10:
            return capability == 0x10 || capability == 0x20 || capability == 0x40;
        case 0x20:
            return capability == 0x20 || capability == 0x40;
        case 0x40:
            return capability == 0x40;
        default:
            return false;
    }
}

// The fixed length byte and written payload check of each single-packet write.
struct WriteRule {
    std::uint8_t code;
    std::uint8_t length_field;
};
// Under strict_frames a write listed here must carry sequence byte 0x01 and exactly this length
// byte; a code that is not in the table and not handled before the lookup is a BadFrame.
constexpr WriteRule kWriteRules[] = {
    {cmd::kSetReportRate, 0x01},   {cmd::kSetDpiStages, 0x25},    {cmd::kSetDpiColours, 0x12},
    {cmd::kSetLiftOff, 0x05},      {cmd::kSetPowerOptions, 0x04}, {cmd::kSetKeyTable, 0x0F},
    {cmd::kCycleReportRate, 0x01}, {cmd::kRestoreLighting, 0x01}, {cmd::kFactoryReset, 0x01},
};

// Read codes are one contiguous range plus the firmware version read; each is accepted and
// answered by FillRead.
bool IsReadCode(std::uint8_t code) {
    return (code >= cmd::kReadDeviceInfo && code <= cmd::kReadPowerOptions) ||
           code == cmd::kReadFirmwareVersion;
}

}  // namespace

SimMouse::SimMouse(SimMouseConfig config) : config_(std::move(config)), state_(config_.factory) {}

std::vector<std::uint8_t> SimMouse::Handle(const std::array<std::uint8_t, 65>& request) {
    std::vector<std::uint8_t> reply(kReplySize, 0);
    // The reply echoes the command code and the single-packet sequence byte even when the request
    // is rejected.
    reply[0] = request[kReqCode];
    reply[kRepSequence] = kOnePacket;
    const SimStatus status = Apply(request, reply);
    if (status != SimStatus::Accepted) {
        ++rejected_;
        // A rejected request returns no read data: everything from byte 4 on is cleared, while
        // bytes 0 and 2 keep their echo.
        std::fill(reply.begin() + kRepPayload, reply.end(), 0);
    }
    reply[kRepStatus] = static_cast<std::uint8_t>(status);
    return reply;
}

SimStatus SimMouse::Apply(const std::array<std::uint8_t, 65>& req, std::vector<std::uint8_t>& reply) {
    unsigned sum = 0;
    for (std::size_t i = kReqPayload; i < kReqChecksum; ++i) sum += req[i];
    // The checksum is the low byte of the payload sum: payload bytes 0x10 and 0xF5 with the rest
    // zero sum to 0x105, so byte 32 must be 0x05. It is tested before the frame bytes, so a frame
    // bad in both ways reports BadChecksum.
    if (config_.strict_frames && (sum & 0xFF) != req[kReqChecksum]) return SimStatus::BadChecksum;
    // Bytes 0 and 2 must be zero even when strict_frames is off.
    if (req[0] != 0 || req[2] != 0) return SimStatus::BadFrame;
    const std::uint8_t code = req[kReqCode];
    const std::uint8_t sequence = req[kReqSequence];
    const std::uint8_t length = req[kReqLength];
    const std::uint8_t* payload = req.data() + kReqPayload;

    if (IsReadCode(code)) {
        // Reads carry no payload, so strict frames require both sequence and length to be zero;
        // with strict_frames off both are ignored.
        if (config_.strict_frames && (sequence != 0 || length != 0)) return SimStatus::BadFrame;
        FillRead(code, reply);
        return SimStatus::Accepted;
    }
    // Macro packets get their own sequence and length checks, whatever strict_frames says.
    if (code == cmd::kSetMacro) return ApplyMacroPacket(sequence, length, payload);
    if (code == cmd::kSetLighting) {
        if (config_.strict_frames && sequence != kOnePacket) return SimStatus::BadFrame;
        return ApplyLighting(length, payload);
    }
    const auto rule = std::find_if(std::begin(kWriteRules), std::end(kWriteRules),
                                   [code](const WriteRule& r) { return r.code == code; });
    if (rule == std::end(kWriteRules)) return SimStatus::BadFrame;
    // With strict_frames off, sequence and length bytes are ignored and the payload is read at the
    // offsets of the table's full length.
    if (config_.strict_frames && (sequence != kOnePacket || length != rule->length_field)) {
        return SimStatus::BadFrame;
    }
    switch (code) {
        case cmd::kSetReportRate:
            if (!IsRateCode(payload[0], config_.rate_capability)) return SimStatus::BadValue;
            state_.report_rate = payload[0];
            return SimStatus::Accepted;
        case cmd::kSetDpiStages:
            return ApplyDpiStages(payload);
        case cmd::kSetDpiColours:
            // Six 3-byte colours, low byte first, fill payload bytes 0 to 17.
            for (int s = 0; s < 6; ++s) state_.dpi_colours[s] = Colour(payload + 3 * s);
            return SimStatus::Accepted;
        case cmd::kSetLiftOff:
            // Only the two sensor bytes must be 0 or 1; the lift-off byte is stored as it comes.
            if (!IsFlag(payload[1]) || !IsFlag(payload[2])) return SimStatus::BadValue;
            state_.liftoff = payload[0];
            state_.second_sensor = payload[1] == 1;
            state_.first_sensor = payload[2] == 1;
            return SimStatus::Accepted;
        case cmd::kSetPowerOptions:
            state_.sleep_time = payload[0];
            state_.wake_on_move = payload[1];
            state_.lights_off_moving = payload[2];
            state_.button_response = payload[3];
            return SimStatus::Accepted;
        case cmd::kSetKeyTable:
            std::copy_n(payload, state_.key_table.size(), state_.key_table.begin());
            return SimStatus::Accepted;
        case cmd::kCycleReportRate: {
            if (payload[0] != 0x01) return SimStatus::BadValue;
            // The cycle steps along this ladder and wraps. From 0x01 with capability 0x00 the next
            // step, 0x10, is not allowed, so the rate falls back to 0x08; from 0x10 with
            // capability 0x20 it moves to 0x20. A rate that is not on the ladder also restarts at
            // 0x08.
            static constexpr std::uint8_t kLadder[] = {0x08, 0x04, 0x02, 0x01, 0x10, 0x20, 0x40};
            const auto* at = std::find(std::begin(kLadder), std::end(kLadder), state_.report_rate);
            std::uint8_t next =
                (at == std::end(kLadder) || at + 1 == std::end(kLadder)) ? kLadder[0] : *(at + 1);
            if (!IsRateCode(next, config_.rate_capability)) next = kLadder[0];
            state_.report_rate = next;
            ++state_.rate_cycles;
            return SimStatus::Accepted;
        }
        case cmd::kRestoreLighting:
            if (payload[0] != 0x01) return SimStatus::BadValue;
            // Only effect, brightness, speed and colours go back to the factory values; DPI and
            // the other settings stay.
            state_.light_effect = config_.factory.light_effect;
            state_.light_brightness = config_.factory.light_brightness;
            state_.light_speed = config_.factory.light_speed;
            state_.light_colours = config_.factory.light_colours;
            ++state_.lighting_restores;
            return SimStatus::Accepted;
        case cmd::kFactoryReset: {
            if (payload[0] != 0xFF) return SimStatus::BadValue;
            // The whole state returns to config_.factory except the three command counters, which
            // carry over, with factory_resets raised by one.
            const int resets = state_.factory_resets + 1;
            const int restores = state_.lighting_restores;
            const int cycles = state_.rate_cycles;
            state_ = config_.factory;
            state_.factory_resets = resets;
            state_.lighting_restores = restores;
            state_.rate_cycles = cycles;
            return SimStatus::Accepted;
        }
        default:
            return SimStatus::BadFrame;
    }
}

SimStatus SimMouse::ApplyDpiStages(const std::uint8_t* payload) {
    // Byte 0 packs the selected stage in the high nibble and the stage count in the low one: 0x14
    // selects stage 1 of 4.
    const std::uint8_t selected = payload[0] >> 4;
    const std::uint8_t count = payload[0] & 0x0F;
    if (count < 1 || count > 6 || selected > 5) return SimStatus::BadValue;
    // Changes are built on a copy, so one stage whose X and Y differ rejects the whole write and
    // leaves state_ untouched; all six stages are read whatever the count.
    SimMouseState next = state_;
    for (int s = 0; s < 6; ++s) {
        const std::uint8_t* p = payload + 1 + 4 * s;
        // Each stage takes four payload bytes starting at offset 1: X, then Y, each low byte
        // first.
        next.dpi_raw_x[s] = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        next.dpi_raw_y[s] = static_cast<std::uint16_t>(p[2] | (p[3] << 8));
        if (next.dpi_raw_x[s] != next.dpi_raw_y[s]) return SimStatus::BadValue;
    }
    next.dpi_selected = selected;
    next.dpi_count = count;
    state_ = next;
    return SimStatus::Accepted;
}

SimStatus SimMouse::ApplyLighting(std::uint8_t length, const std::uint8_t* payload) {
    const std::uint8_t effect = payload[0];
    std::uint8_t expected = 0;
    switch (effect) {
        case 0:
        case 4:
        case 5:
            expected = 0x02;
            break;
        case 1:
            expected = 0x03;
            break;
        case 2:
            expected = 0x18;
            break;
        case 3:
            expected = 0x05;
            break;
        default:
            return SimStatus::BadValue;
    }
    // This empty request is accepted before the length check, so it succeeds under strict frames
    // too, and it changes nothing.
    if (length == 0 && effect == 0 && payload[1] == 0) return SimStatus::Accepted;  // nothing to set
    if (config_.strict_frames && length != expected) return SimStatus::BadFrame;
    // Effect 2 needs 7 in byte 2 and then takes seven 3-byte colours from byte 3; effect 3 takes
    // one colour from byte 2; the other effects leave the stored colours alone.
    if (effect == 2 && payload[2] != 7) return SimStatus::BadValue;
    state_.light_effect = effect;
    // Byte 1 packs brightness and speed: 0x35 gives brightness 3 and speed 5.
    state_.light_brightness = payload[1] >> 4;
    state_.light_speed = payload[1] & 0x0F;
    if (effect == 2) {
        for (int c = 0; c < 7; ++c) state_.light_colours[c] = Colour(payload + 3 + 3 * c);
    } else if (effect == 3) {
        state_.light_colours[0] = Colour(payload + 2);
    }
    return SimStatus::Accepted;
}

SimStatus SimMouse::ApplyMacroPacket(std::uint8_t sequence, std::uint8_t length,
                                     const std::uint8_t* payload) {
    // The sequence byte packs the packet index in the high nibble and the packet count in the low
    // one: 0x12 is index 1 of count 2, the last packet.
    const int index = sequence >> 4;
    const int count = sequence & 0x0F;
    const bool last = index + 1 == count;
    // Every packet but the last must be a full 27 bytes; the last carries 1 to 27.
    const bool fits = count >= 1 && index < count && length >= 1 && length <= kMaxPayload &&
                      (last || length == kMaxPayload);
    // Index 0 always starts a new macro and drops any partial one; a later packet must repeat the
    // count and directly follow the last accepted index. Any failure discards the partial macro
    // and the counters.
    const bool in_order = index == 0 || (count == macro_packets_expected_ && index == macro_packets_seen_);
    if (!fits || !in_order) {
        macro_buffer_.clear();
        macro_packets_expected_ = macro_packets_seen_ = 0;
        return SimStatus::BadFrame;
    }
    if (index == 0) macro_buffer_.clear();
    macro_packets_expected_ = count;
    macro_packets_seen_ = index + 1;
    macro_buffer_.insert(macro_buffer_.end(), payload, payload + length);
    if (!last) return SimStatus::Accepted;
    macro_packets_expected_ = macro_packets_seen_ = 0;
    // The assembled data is one button byte followed by 4-byte entries: packets of 27 and 6 bytes
    // give 33 bytes, a button and eight entries. A lone button byte stores an empty macro; any
    // other length is a BadValue and stores nothing.
    if ((macro_buffer_.size() - 1) % 4 != 0) return SimStatus::BadValue;
    state_.macros[macro_buffer_[0]] =
        std::vector<std::uint8_t>(macro_buffer_.begin() + 1, macro_buffer_.end());
    return SimStatus::Accepted;
}

void SimMouse::FillRead(std::uint8_t code, std::vector<std::uint8_t>& reply) const {
    std::uint8_t* out = reply.data() + kRepPayload;
    switch (code) {
        case cmd::kReadDeviceInfo: {
            const auto info = InfoReply(true);
            // Copies the reply that InfoReply builds with the link up, from byte 4 onward, so
            // bytes 0 to 3 keep Handle's echo.
            std::copy(info.begin() + kRepPayload, info.end(), reply.begin() + kRepPayload);
            break;
        }
        case cmd::kReadReportRate:
            out[0] = state_.report_rate;
            break;
        case cmd::kReadDpiStages:
            // Packed and laid out exactly as ApplyDpiStages reads it, so a write followed by a
            // read returns the same payload bytes.
            out[0] = static_cast<std::uint8_t>((state_.dpi_selected << 4) | state_.dpi_count);
            for (int s = 0; s < 6; ++s) {
                out[1 + 4 * s] = static_cast<std::uint8_t>(state_.dpi_raw_x[s]);
                out[2 + 4 * s] = static_cast<std::uint8_t>(state_.dpi_raw_x[s] >> 8);
                out[3 + 4 * s] = static_cast<std::uint8_t>(state_.dpi_raw_y[s]);
                out[4 + 4 * s] = static_cast<std::uint8_t>(state_.dpi_raw_y[s] >> 8);
            }
            break;
        case cmd::kReadDpiColours:
            for (int s = 0; s < 6; ++s) PutColour(out + 3 * s, state_.dpi_colours[s]);
            break;
        case cmd::kReadLighting:
            // Only effect, brightness and speed are answered; the stored colours have no read.
            out[0] = state_.light_effect;
            out[1] = static_cast<std::uint8_t>((state_.light_brightness << 4) | (state_.light_speed & 0x0F));
            break;
        case cmd::kReadLiftOff:
            out[0] = state_.liftoff;
            out[1] = state_.second_sensor ? 1 : 0;
            out[2] = state_.first_sensor ? 1 : 0;
            break;
        case cmd::kReadPowerOptions:
            out[0] = state_.sleep_time;
            out[1] = state_.wake_on_move;
            out[2] = state_.lights_off_moving;
            out[3] = state_.button_response;
            break;
        case cmd::kReadFirmwareVersion:
            out[0] = config_.firmware_major;
            out[1] = config_.firmware_minor;
            break;
        default:  // 0x11: the opening read answers with an empty payload
            break;
    }
}

std::vector<std::uint8_t> SimMouse::InfoReply(bool link_up) const {
    std::vector<std::uint8_t> reply(kReplySize, 0);
    reply[0] = cmd::kReadDeviceInfo;
    reply[kRepSequence] = kOnePacket;
    // The model code fills bytes 4 to 7 with at most four characters; a shorter code leaves the
    // rest zero.
    for (std::size_t i = 0; i < 4 && i < config_.model_code.size(); ++i) {
        reply[4 + i] = static_cast<std::uint8_t>(config_.model_code[i]);
    }
    reply[8] = config_.info_spare[0];
    reply[9] = config_.info_spare[1];
    reply[10] = config_.sensor_code;
    reply[11] = config_.rate_capability;
    reply[12] = config_.battery_b;
    reply[13] = config_.battery_a;
    // Byte 14 reports the link: 1 up, 0 down.
    reply[14] = link_up ? 1 : 0;
    return reply;
}

std::vector<std::uint8_t> SimMouse::PressDpiButton() {
    // A count of 0 is raised to 1 so the modulo never divides by zero. From stage 3 of 4 a press
    // wraps to stage 0, and the report's byte 1 becomes 0x04.
    const std::uint8_t count = std::max<std::uint8_t>(state_.dpi_count, 1);
    state_.dpi_selected = static_cast<std::uint8_t>((state_.dpi_selected + 1) % count);
    std::vector<std::uint8_t> report(kReplySize, 0);
    // Byte 1 uses the same packing as the DPI read's byte 0, after the notification code in byte
    // 0.
    report[0] = notify::kDpiStage;
    report[1] = static_cast<std::uint8_t>((state_.dpi_selected << 4) | state_.dpi_count);
    return report;
}

}  // namespace tarnwick::sim

/*
 * Builds the byte images of the mouse's requests. Each setter starts from a zeroed report and sets
 * command, single-packet sequence, length field and write length through StartWrite, then lays its
 * payload at the payload offset. Multi-byte values go low byte first, and paired four-bit values
 * share one byte through Nibbles. No builder fills the checksum byte, so ApplyChecksum has to run
 * after the last payload change. Macros are the one request split over several packets, each
 * numbered in its sequence byte.
 */
#include "device/output_report.h"

#include <algorithm>

namespace tarnwick {
namespace {

// A single-packet write: command, sequence 0x01 and the length field.
OutputReport StartWrite(std::uint8_t code, std::uint8_t length_field, std::size_t write_length) {
    // Every byte not set here stays zero from the array's value-initialisation, and the payload
    // builders rely on that for unused fields.
    OutputReport report;
    report.write_length = write_length;
    report.bytes[frame::kCommand] = code;
    report.bytes[frame::kSequence] = frame::kSinglePacket;
    report.bytes[frame::kLength] = length_field;
    return report;
}

// Packs two four-bit values into one byte, high one first, and drops higher bits: Nibbles(2, 6) is
// 0x26, and Nibbles(18, 6) is 0x26 too.
std::uint8_t Nibbles(unsigned high, unsigned low) {
    return static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
}

}  // namespace

std::uint8_t FrameChecksum(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    // The sum runs from the payload offset up to, but not including, the checksum byte, so a
    // stored checksum never feeds its own sum. Bytes 0x80 and 0x90 add to 0x110, which is kept as
    // 0x10.
    for (std::size_t i = frame::kPayload; i < frame::kChecksum && i < bytes.size(); ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::uint8_t FrameChecksum(const OutputReport& report) {
    return FrameChecksum(std::span(report.bytes));
}

void ApplyChecksum(OutputReport& report) {
    report.bytes[frame::kChecksum] = FrameChecksum(report);
}

void PutColour(std::uint8_t* out, std::uint32_t colour) {
    // For example, 0x123456 goes out as 0x56, 0x34, 0x12; bits above 24 are ignored.
    out[0] = static_cast<std::uint8_t>(colour & 0xFF);
    out[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    out[2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
}

OutputReport BuildReadRequest(std::uint8_t read_code) {
    OutputReport report;
    report.bytes[frame::kCommand] = read_code;
    return report;
}

OutputReport BuildSetReportRate(std::uint8_t rate_code) {
    OutputReport report = StartWrite(cmd::kSetReportRate, lenfield::kReportRate, frame::kLongWrite);
    report.bytes[frame::kPayload] = rate_code;
    return report;
}

OutputReport BuildSetDpiStages(const DpiStages& stages) {
    OutputReport report = StartWrite(cmd::kSetDpiStages, lenfield::kDpiStages, frame::kShortWrite);
    // The selected stage goes in the high nibble and the stage count in the low one, so stage 2 of
    // 6 gives 0x26.
    report.bytes[frame::kPayload] = Nibbles(stages.selected, stages.count);
    for (int s = 0; s < kDpiStageCount; ++s) {
        // Each stage takes four bytes after the selector byte; raw 0x0123 is written as 0x23,
        // 0x01, 0x23, 0x01.
        std::uint8_t* at = report.data() + frame::kPayload + 1 + 4 * s;
        const std::uint16_t raw = stages.raw[s];
        at[0] = at[2] = static_cast<std::uint8_t>(raw & 0xFF);  // X then Y, always equal
        at[1] = at[3] = static_cast<std::uint8_t>(raw >> 8);
    }
    return report;
}

OutputReport BuildSetDpiColours(std::span<const std::uint32_t, kDpiStageCount> colours) {
    OutputReport report = StartWrite(cmd::kSetDpiColours, lenfield::kDpiColours, frame::kLongWrite);
    for (int s = 0; s < kDpiStageCount; ++s) PutColour(report.data() + frame::kPayload + 3 * s, colours[s]);
    return report;
}

OutputReport BuildSetLighting(const LightingSetting& setting) {
    // Each known effect below replaces this length field; only the default branch sends it.
    OutputReport report = StartWrite(cmd::kSetLighting, lenfield::kLightingUnknown, frame::kLongWrite);
    std::uint8_t* payload = report.data() + frame::kPayload;
    switch (setting.effect) {
        case effect::kSteady:
        case effect::kEffect4:
        case effect::kEffect5:
            report.bytes[frame::kLength] = lenfield::kLightingPlain;
            break;
        case effect::kEffect1:
            report.bytes[frame::kLength] = lenfield::kLightingEffect1;
            payload[2] = 0x00;
            break;
        case effect::kColourCycle:
            report.bytes[frame::kLength] = lenfield::kLightingEffect2;
            // The colour-cycle payload is effect, brightness/speed, colour count, then the colours
            // three bytes apart from payload offset 3.
            payload[2] = kLightingColourCount;
            for (int c = 0; c < kLightingColourCount; ++c) PutColour(payload + 3 + 3 * c, setting.colours[c]);
            break;
        case effect::kSingleColour:
            report.bytes[frame::kLength] = lenfield::kLightingEffect3;
            PutColour(payload + 2, setting.colours[0]);
            break;
        default:
            return report;  // unknown effect: length, effect and brightness/speed all zero
    }
    // Writing these after the switch gives every known effect the same first two payload bytes.
    // DecodeLighting reads them back the same way, with brightness in the high nibble.
    payload[0] = setting.effect;
    payload[1] = Nibbles(setting.brightness, setting.speed);
    return report;
}

OutputReport BuildSetLiftOff(std::uint8_t liftoff_code, bool second_sensor, bool first_sensor) {
    OutputReport report = StartWrite(cmd::kSetLiftOff, lenfield::kLiftOff, frame::kLongWrite);
    report.bytes[frame::kPayload] = liftoff_code;
    // Each flag goes out as 1 or 0, and the second sensor's flag comes before the first's.
    report.bytes[frame::kPayload + 1] = second_sensor ? 1 : 0;
    report.bytes[frame::kPayload + 2] = first_sensor ? 1 : 0;
    return report;
}

OutputReport BuildSetPowerOptions(const PowerOptions& options) {
    OutputReport report = StartWrite(cmd::kSetPowerOptions, lenfield::kPowerOptions, frame::kLongWrite);
    report.bytes[frame::kPayload] = options.sleep_time;
    report.bytes[frame::kPayload + 1] = options.wake_on_move;
    report.bytes[frame::kPayload + 2] = options.lights_off_moving;
    report.bytes[frame::kPayload + 3] = options.button_response;
    return report;
}

OutputReport BuildSetKeyTable(std::span<const std::uint8_t> key_table) {
    OutputReport report = StartWrite(cmd::kSetKeyTable, lenfield::kKeyTable, frame::kShortWrite);
    // A longer table is cut to kKeyTableWireBytes; a shorter one leaves the rest of the payload
    // zero.
    const std::size_t n = std::min<std::size_t>(key_table.size(), kKeyTableWireBytes);
    std::copy_n(key_table.begin(), n, report.bytes.begin() + frame::kPayload);
    return report;
}

OutputReport BuildCycleReportRate() {
    OutputReport report = StartWrite(cmd::kCycleReportRate, lenfield::kOneByte, frame::kShortWrite);
    report.bytes[frame::kPayload] = cmdvalue::kCycleReportRate;
    return report;
}

OutputReport BuildRestoreLighting() {
    OutputReport report = StartWrite(cmd::kRestoreLighting, lenfield::kOneByte, frame::kShortWrite);
    report.bytes[frame::kPayload] = cmdvalue::kRestoreLighting;
    return report;
}

OutputReport BuildFactoryReset() {
    OutputReport report = StartWrite(cmd::kFactoryReset, lenfield::kOneByte, frame::kShortWrite);
    report.bytes[frame::kPayload] = cmdvalue::kFactoryReset;
    return report;
}

std::vector<OutputReport> BuildMacroPackets(std::uint8_t button_index,
                                            std::span<const MacroEventEntry> entries) {
    // The button index leads the data stream, so it sits only in the first byte of packet 0, not
    // in every packet.
    std::vector<std::uint8_t> data{button_index};
    data.reserve(1 + entries.size() * kMacroEntryBytes);
    for (const MacroEventEntry& entry : entries) {
        const auto bytes = entry.ToBytes();
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // This is ceiling division. The data always holds the index byte, so the count is at least 1
    // and an empty macro still sends one packet. With a 27-byte payload, ten entries make 41
    // bytes, sent as two packets of 27 and 14.
    const std::size_t count = (data.size() + frame::kMaxPayload - 1) / frame::kMaxPayload;
    // A 16th packet would wrap the four-bit packet numbers and corrupt the macro on the device.
    if (count > static_cast<std::size_t>(kMaxMacroPackets)) return {};
    std::vector<OutputReport> packets;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = i * frame::kMaxPayload;
        const std::size_t size = std::min(frame::kMaxPayload, data.size() - offset);
        // The length field carries this packet's own byte count, not the whole macro's.
        OutputReport report = StartWrite(cmd::kSetMacro, static_cast<std::uint8_t>(size), frame::kShortWrite);
        // The packet index counts from 0 in the high nibble and the total count sits in the low
        // nibble, so the second of two packets is 0x12.
        report.bytes[frame::kSequence] = Nibbles(static_cast<unsigned>(i), static_cast<unsigned>(count));
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), size,
                    report.bytes.begin() + frame::kPayload);
        packets.push_back(report);
    }
    return packets;
}

}  // namespace tarnwick

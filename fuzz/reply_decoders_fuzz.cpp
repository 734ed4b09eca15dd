// Feeds arbitrary input reports to every reply and notification decoder. A decoder must never
// read past the bytes it is given and must refuse input too short for its fields; DPI values
// read from the wire must be stable under another write and read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "device/device_info_block.h"
#include "device/dpi_codec.h"
#include "device/reply_decoders.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    // An exact-size copy, so that a read past the end is caught by the address sanitizer.
    const std::vector<std::uint8_t> copy(data, data + size);
    const std::uint8_t* bytes = copy.empty() ? nullptr : copy.data();

    Require(IsAcceptedReply(bytes, size) == (size >= 2 && bytes[1] == 0));
    Require(DecodeReportRate(bytes, size).has_value() == (size >= 5));
    Require(DecodeDpiStages(bytes, size).has_value() == (size >= 27));
    Require(DecodeDpiColours(bytes, size).has_value() == (size >= 22));
    Require(DecodeLighting(bytes, size).has_value() == (size >= 6));
    Require(DecodeLiftOff(bytes, size).has_value() == (size >= 7));
    Require(DecodePowerOptions(bytes, size).has_value() == (size >= 8));
    if (const auto version = DecodeFirmwareVersion(bytes, size)) {
        Require(!FormatFirmwareVersion(*version).empty());
    }
    if (const auto info = DecodeDeviceInfo(bytes, size)) {
        Require(size >= 15);
        Require(info->ModelCode().size() <= 4);
        const int index = info->HighestRateIndex();
        Require(index >= 4 && index <= 7);
    }
    if (const auto note = DecodeNotification(bytes, size)) {
        Require(bytes[0] == 0xC0 || bytes[0] == 0xC2);
    }
    if (size >= 3) {
        const std::uint16_t sensor = bytes[0];
        const std::uint16_t raw = static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8));
        const int dpi = DecodeDpi(sensor, raw);
        Require(DecodeDpi(sensor, EncodeDpi(sensor, dpi)) == dpi);
    }
    return 0;
}

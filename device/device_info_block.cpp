/*
 * Keeps a fixed-size copy of the device-information reply and reads fields from it.
 * DecodeDeviceInfo builds that copy after a minimum-length check. The rate capability byte maps to
 * a report-rate index.
 */
#include "device/device_info_block.h"

#include <algorithm>

namespace tarnwick {

std::string DeviceInfoBlock::ModelCode() const {
    std::string code;
    // Stops at the first zero byte or after kModelCodeLength bytes, so the text never contains a
    // zero.
    for (std::size_t i = 0; i < info::kModelCodeLength; ++i) {
        const std::uint8_t c = bytes[info::kModelCode + i];
        if (c == 0) break;
        code.push_back(static_cast<char>(c));
    }
    return code;
}

int DeviceInfoBlock::HighestRateIndex() const {
    return HighestRateIndexFor(RateCapability());
}

int HighestRateIndexFor(std::uint8_t rate_capability) {
    switch (rate_capability) {
        case rate::kCapability2000:
            return rate::kIndex2000;
        case rate::kCapability4000:
            return rate::kIndex4000;
        case rate::kCapability8000:
            return rate::kIndex8000;
        default:
            return rate::kIndex1000;
    }
}

std::optional<DeviceInfoBlock> DecodeDeviceInfo(const std::uint8_t* data, std::size_t length) {
    if (data == nullptr || length < info::kMinimumLength) return std::nullopt;
    DeviceInfoBlock block;
    // Input longer than the array is cut. The bytes past a shorter input stay zero from the
    // initialiser.
    std::copy_n(data, std::min(length, block.bytes.size()), block.bytes.begin());
    return block;
}

}  // namespace tarnwick

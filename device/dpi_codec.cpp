#include "device/dpi_codec.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Sensor codes with an encoding of their own.
constexpr std::uint16_t kSensor04 = 0x04;
constexpr std::uint16_t kSensor05 = 0x05;
constexpr std::uint16_t kSensor10 = 0x10;
constexpr std::uint16_t kSensor11 = 0x11;
constexpr std::uint16_t kSensor12 = 0x12;
constexpr std::uint16_t kSensor19 = 0x19;
constexpr std::uint16_t kSensor25 = 0x25;
constexpr std::uint16_t kSensor26 = 0x26;
constexpr std::uint16_t kSensor35 = 0x35;

// Joints between the fine and the coarse parts of the two- and three-part scales.
constexpr int k05Joint = 6400, k05JointRaw = 128;
constexpr int k11FineEnd = 10000, k11FineRaw = 200, k11MidEndRaw = 220;  // raw 220 is 12000 DPI
constexpr int k11Coarse = 13000, k11CoarseRaw = 221;
constexpr int k19Joint = 16000, k19JointRaw = 160;
constexpr int k25Joint = 5000, k25JointRaw = 50;

std::uint16_t Saturate(int raw) {
    return static_cast<std::uint16_t>(std::clamp(raw, 0, 0xFFFF));
}

int Encode11(int dpi) {
    if (dpi <= k11FineEnd) return dpi / 50;
    // 12001..12999 would otherwise land on the raw values of 13000 and above (221..229):
    // they stay on the 100-step part, whose top is 12000.
    if (dpi < k11Coarse) return std::min((dpi - k11FineEnd) / 100 + k11FineRaw, k11MidEndRaw);
    return (dpi - k11Coarse) / 1000 + k11CoarseRaw;
}

}  // namespace

std::uint16_t EncodeDpi(std::uint16_t sensor_code, int dpi) {
    switch (sensor_code) {
        case kSensor04:
        case kSensor10:
        case kSensor12:
        case kSensor35:
            return Saturate(dpi / 100);
        case kSensor05:
            return Saturate(dpi <= k05Joint ? dpi / 50 : (dpi - k05Joint) / 100 + k05JointRaw);
        case kSensor11:
            return Saturate(Encode11(dpi));
        case kSensor19:
            return Saturate(dpi <= k19Joint ? dpi / 100 - 1 : (dpi - k19Joint) / 1000 + k19JointRaw);
        case kSensor25:
            return Saturate(dpi <= k25Joint ? dpi / 100 : (dpi - k25Joint) / 500 + k25JointRaw);
        case kSensor26:
            return Saturate(dpi <= k25Joint ? dpi / 100 - 1 : (dpi - k25Joint) / 500 + k25JointRaw);
        default:
            return Saturate(dpi / 50 - 1);
    }
}

int DecodeDpi(std::uint16_t sensor_code, std::uint16_t raw_value) {
    const int raw = raw_value;
    switch (sensor_code) {
        case kSensor04:
        case kSensor10:
        case kSensor12:
        case kSensor35:
            return raw * 100;
        case kSensor05:
            return raw <= k05JointRaw ? raw * 50 : raw * 100 - k05Joint;
        case kSensor11:
            if (raw < k11FineRaw) return raw * 50;
            if (raw <= k11MidEndRaw) return raw * 100 - k11FineEnd;
            return raw * 1000 - 208000;
        case kSensor19:
            // The fine part is written as DPI / 100 - 1, so it reads back one step up. Raw 160
            // is what 16100..16900 truncate to; it reads as 16000, the scale point below them.
            return raw < k19JointRaw ? (raw + 1) * 100 : raw * 1000 - 144000;
        case kSensor25:
            return raw < k25JointRaw ? raw * 100 : raw * 500 - 20000;
        case kSensor26:
            // Inverse of the writing rule: DPI / 100 - 1 up to 5000, 500 steps above; raw 50
            // (5001..5499 written) reads as 5000.
            return raw < k25JointRaw ? (raw + 1) * 100 : raw * 500 - 20000;
        default:
            return raw * 50 + 50;
    }
}

}  // namespace tarnwick

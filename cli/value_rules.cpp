/*
 * Converts colours between RRGGBB text and a packed value with red in the low byte, and clamps
 * integers to a range.
 */
#include "cli/value_rules.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick::cli {

std::optional<std::uint32_t> ParseRgb(const std::string& text) {
    constexpr std::size_t kDigits = 6;
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != kDigits) return std::nullopt;
    std::uint32_t rgb = 0;
    for (const char c : digits) {
        int nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            nibble = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            nibble = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(nibble);
    }
    // "#FF8000" gives rgb 0xFF8000, so red 0xFF, green 0x80 and blue 0x00. These repack as
    // 0x0080FF.
    const std::uint32_t red = rgb >> 16 & 0xFF;
    const std::uint32_t green = rgb >> 8 & 0xFF;
    const std::uint32_t blue = rgb & 0xFF;
    return red | green << 8 | blue << 16;
}

std::string RgbText(std::uint32_t colour) {
    char text[8];
    // The reverse of ParseRgb: 0x0080FF prints "FF8000". The high byte is ignored, and eight chars
    // hold six digits plus the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
    return text;
}

// std::clamp requires low not greater than high.
int ClampInt(int value, int low, int high) {
    return std::clamp(value, low, high);
}

}  // namespace tarnwick::cli

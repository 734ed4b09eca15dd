/*
 * Converts between integers and their decimal or hexadecimal text, clamping overflow instead of
 * wrapping.
 */
#include "base/number_text.h"

#include <climits>

namespace tarnwick {

int ParseLeadingInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Stopping just past INT_MAX + 1 keeps the long long from overflowing yet lets
        // "-2147483648" reach INT_MIN exactly; any longer digit run saturates at INT_MAX or
        // INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::uint32_t ParseHex(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // Only spaces are skipped here, unlike the decimal reader; "0x" with no digit after it gives
    // 0.
    if (text.size() >= pos + 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        pos += 2;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        // Returns at the first digit that passes 32 bits, so "1FFFFFFFF" gives 0xFFFFFFFF and any
        // later digits are ignored.
        if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(value);
}

std::string DecimalText(long long value) {
    return std::to_string(value);
}

}  // namespace tarnwick

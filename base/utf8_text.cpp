/*
 * Walks UTF-8 one code point at a time under a strict well-formedness test, and builds UTF-8 from
 * code points and from UTF-16LE bytes. SequenceLength gives each sequence's length or rejects it;
 * NextChar turns a rejected byte into a one-byte step, so counting, cutting and skipping never
 * stall on bad input, while IsValidUtf8 stops at the first rejection. EncodeUtf8 also serves the
 * UTF-16 conversion.
 */
#include "base/utf8_text.h"

namespace tarnwick {
namespace {

// Length of the well-formed sequence starting at text[pos], or 0 when it is not well-formed.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    // byte(0) relies on callers passing pos inside the text; the other bytes are read only after
    // the length check below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // low and high bound the second byte only; E0 80 80 is rejected because 80 is below A0.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlongs
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Advances over one character; a malformed byte counts as a character of its own.
std::size_t NextChar(std::string_view text, std::size_t pos) {
    const std::size_t length = SequenceLength(text, pos);
    return pos + (length == 0 ? 1 : length);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = SequenceLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::size_t CountChars(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = NextChar(text, pos)) ++count;
    return count;
}

std::string CutChars(std::string_view text, std::size_t max_chars) {
    std::size_t pos = 0;
    // max_chars 0 gives an empty string; a malformed byte counts as one character, so cutting
    // "a\xFFb" to 2 keeps "a\xFF".
    for (std::size_t count = 0; pos < text.size() && count < max_chars; ++count) pos = NextChar(text, pos);
    return std::string(text.substr(0, pos));
}

std::string SkipChars(std::string_view text, std::size_t first) {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < first; ++count) pos = NextChar(text, pos);
    return std::string(text.substr(pos));
}

std::string EncodeUtf8(char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For cp 0xE9 this yields C3 A9: the top bits after the lead marker, then the low six.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t first = unit(i);
        // A high surrogate pairs only when a full second unit follows; an odd trailing byte is
        // dropped by the loop bound.
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // For D83D DE00: (0x3D << 10) + 0x200 + 0x10000 gives U+1F600.
                out += EncodeUtf8(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        out += EncodeUtf8(first);  // a lone surrogate becomes U+FFFD there
    }
    return out;
}

}  // namespace tarnwick

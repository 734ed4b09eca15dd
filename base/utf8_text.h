// Text helpers. Text is UTF-8 everywhere in the program; every rule that counts
// characters counts Unicode code points, never bytes, and goes through these helpers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// True when `text` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Number of code points in valid UTF-8 text (a stray byte counts as one character).
std::size_t CountChars(std::string_view text);

// The first `max_chars` characters of `text`; never splits a multi-byte sequence.
std::string CutChars(std::string_view text, std::size_t max_chars);

// The characters of `text` from character `first` on (empty past the end).
std::string SkipChars(std::string_view text, std::size_t first);

// UTF-16 little-endian bytes (without a byte-order mark) to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// One code point as UTF-8 (U+FFFD for values that are not scalar values).
std::string EncodeUtf8(char32_t code_point);

}  // namespace tarnwick

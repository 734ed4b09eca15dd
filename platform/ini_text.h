// INI-style text, as the profile-string functions read it: "[section]" headers and
// "key=value" lines. Section and key names compare without regard to ASCII case, the
// first match wins, values are trimmed and lose one pair of enclosing quotes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Decodes file bytes to UTF-8: a UTF-16LE byte-order mark selects UTF-16LE, a UTF-8 mark is
// dropped, and anything else is taken as UTF-8 with malformed bytes replaced by U+FFFD.
std::string DecodeTextFile(std::string_view bytes);

// Every entry of the text, in order. Lines that are neither a header nor a key=value pair
// are passed over, as the profile-string functions do.
std::vector<IniEntry> ParseIni(std::string_view text);

// True when every non-blank line is a header, a comment (";" or "#") or a key=value pair.
bool IsStrictIni(std::string_view text);

// The value of `key` in `section` of the file; nothing when the file, the section or the key
// is missing.
std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key);

}  // namespace tarnwick

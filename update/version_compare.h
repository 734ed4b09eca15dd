// Version texts: the comparison of the version in use with the server's newest, and the
// rule for which server texts count as a version at all. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnwick {

// 1 or 2 when `newest` is to be offered (2: the numbers of dotted parts differ), 0 when
// equal, -1 when the one in use is newer. Parts are read with the leading-digits rule.
int CompareVersions(std::string_view in_use, std::string_view newest);

// True when the caller should offer the update for this comparison result.
inline bool IsNewerVersion(int comparison) {
    return comparison >= 1;
}

// A server body counts as a version text when it has 1 to `max_chars` characters and can
// stand inside a file name: the version becomes part of the package's local name, so a
// text with a path separator, a NUL or invalid UTF-8 is refused.
bool IsAcceptedVersionText(std::string_view text, std::size_t max_chars);

}  // namespace tarnwick

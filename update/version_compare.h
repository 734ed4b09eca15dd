// Version texts: the comparison of the version in use with the server's newest, and the
// rule for which server texts count as a version at all. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// 1 or 2 when `newest` is to be offered (2: the numbers of dotted parts differ), 0 when
// equal, -1 when the one in use is newer. Parts are read with the leading-digits rule.
int CompareVersions(std::string_view in_use, std::string_view newest);

// True when the caller should offer the update for this comparison result.
inline bool IsNewerVersion(int comparison) {
    return comparison >= 1;
}

// A version text has 1 to `max_chars` characters, each a digit or a dot: it becomes part of the
// package's address and local name, where anything else could change either.
bool IsAcceptedVersionText(std::string_view text, std::size_t max_chars);

// The server's body as a version text: white space around it removed (version files usually end
// with a newline), then accepted as above; empty when it is not one.
std::string CleanVersionText(std::string_view body, std::size_t max_chars);

}  // namespace tarnwick

// ToUtf8 / FromUtf8: the text boundary of the configuration store. Text is UTF-8 in memory and in
// the database; what crosses the boundary is checked, and anything that is not valid UTF-8 becomes
// empty text. Both stop at an embedded zero, as the stored texts are zero-terminated C strings.
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Text to bind into a statement: `text` up to its first zero, or "" when that is not valid UTF-8.
std::string ToUtf8(std::string_view text);

// Text read from a column: null, empty or invalid UTF-8 gives "".
std::string FromUtf8(const char* bytes);

}  // namespace tarnwick

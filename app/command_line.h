// The command-line switches of the windowed program.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr char kHideSwitch[] = "-hide";
inline constexpr char kAutorunSwitch[] = "-autorun";

// The arguments after the program name joined by spaces, as one command line.
std::string JoinCommandLine(int argc, const char* const* argv);

// "-hide" anywhere in the command line, even inside another word, starts hidden.
bool HasHideSwitch(std::string_view command_line);
// A start through the autorun entry carries "-autorun".
bool HasAutorunSwitch(std::string_view command_line);

}  // namespace tarnwick

// What the programs answer to "--version" and "--help". The windowed programs answer before
// anything else (no display, no single-instance hand-over), so a running window is never
// brought forward by them. Plain functions; no thread rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr char kVersionSwitch[] = "--version";
inline constexpr char kHelpSwitch[] = "--help";

// The program's version, e.g. "1.0.0".
std::string ProgramVersion();
// "<program> <version>".
std::string VersionLine(std::string_view program);
// The usage text of the windowed program `program` ("tarnwick" or "tarnwick-b").
std::string WindowHelpText(std::string_view program);
// The text to print for "--version" or "--help" (or "-h") anywhere on the command line, the
// first one found winning; nothing when neither is there.
std::optional<std::string> WindowInformationReply(int argc, const char* const* argv,
                                                  std::string_view program);

}  // namespace tarnwick

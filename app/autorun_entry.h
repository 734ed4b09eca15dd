// The start-with-the-session entry: an XDG autostart file whose Exec line starts the program
// with " -autorun", and the decision whether a start runs hidden. No Qt; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick {

// The Exec value: the program path in double quotes, then " -autorun", quoted and escaped as
// the desktop entry format requires. Empty when the path cannot be written safely (a line
// break or another control character in it).
std::string AutorunExecLine(const std::filesystem::path& program);
bool AutorunEntryExists(const std::filesystem::path& entry_file);
// Writes the entry (creating the autostart folder); false when it could not be written.
bool WriteAutorunEntry(const std::filesystem::path& entry_file, const std::filesystem::path& program,
                       const std::string& app_name);
bool RemoveAutorunEntry(const std::filesystem::path& entry_file);

// "-hide" anywhere in the command line (also inside another word) starts hidden; so does a
// start through the autorun entry while "autorun_minimize" is 1.
bool StartsHidden(std::string_view command_line, int autorun_minimize);

}  // namespace tarnwick

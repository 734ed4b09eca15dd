#include "app/autorun_entry.h"

#include <fstream>
#include <system_error>

#include "app/command_line.h"

namespace tarnwick {
namespace {

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// One line of a desktop entry may not break; the name is shown by session managers only.
std::string SafeName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name) safe += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    return safe;
}

}  // namespace

std::string AutorunExecLine(const std::filesystem::path& program) {
    const std::string path = program.string();
    if (path.empty() || HasControlCharacter(path)) return {};
    // Inside a quoted argument `"`, backquote, `$` and `\` take a backslash; `%` is doubled as a
    // field code; then every backslash is doubled again by the string rules of the file.
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += "\" ";
    quoted += kAutorunSwitch;
    std::string line;
    for (char c : quoted) {
        if (c == '\\') line += '\\';
        line += c;
    }
    return line;
}

bool AutorunEntryExists(const std::filesystem::path& entry_file) {
    std::error_code error;
    return std::filesystem::is_regular_file(entry_file, error);
}

bool WriteAutorunEntry(const std::filesystem::path& entry_file, const std::filesystem::path& program,
                       const std::string& app_name) {
    const std::string exec = AutorunExecLine(program);
    if (exec.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(entry_file.parent_path(), error);
    std::ofstream out(entry_file, std::ios::trunc);
    if (!out) return false;
    out << "[Desktop Entry]\nType=Application\nName=" << SafeName(app_name) << "\nExec=" << exec
        << "\nX-GNOME-Autostart-enabled=true\n";
    return static_cast<bool>(out.flush());
}

bool RemoveAutorunEntry(const std::filesystem::path& entry_file) {
    std::error_code error;
    std::filesystem::remove(entry_file, error);
    return !error;
}

bool StartsHidden(std::string_view command_line, int autorun_minimize) {
    if (HasHideSwitch(command_line)) return true;
    return autorun_minimize == 1 && HasAutorunSwitch(command_line);
}

}  // namespace tarnwick

// Which program shows the desktop's own mouse settings (what the performance page's "system
// mouse settings" button opens): chosen from the desktop names of XDG_CURRENT_DESKTOP, in
// order, and the programs found on the PATH. Pure function; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::performance {

// `desktops` is XDG_CURRENT_DESKTOP (names joined with ':'); `on_path` says whether a program
// name is found on the PATH. The result is the program and its arguments, to be started
// without a shell; nothing when no known settings program fits.
std::optional<std::vector<std::string>> MouseSettingsCommand(
    const std::string& desktops, const std::function<bool(const std::string&)>& on_path);

}  // namespace tarnwick::performance

// Where the program keeps per-user files on Linux: the XDG base folders stand in for the
// Windows local application data folder and the registry key.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick {

// $XDG_DATA_HOME, else $HOME/.local/share.
std::filesystem::path XdgDataHome();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::filesystem::path XdgConfigHome();

// "<XDG_DATA_HOME>/<app name> Files/": databases ("db"), downloads ("temp").
std::filesystem::path UserDataFolder(std::string_view app_name);
// "<XDG_CONFIG_HOME>/<app name>/registry.ini": the program's registry values.
std::filesystem::path RegistryFile(std::string_view app_name);
// "<XDG_CONFIG_HOME>/autostart/<app name>.desktop": the start-with-the-session entry.
std::filesystem::path AutostartFile(std::string_view app_name);

// The folder of the running executable; empty when it cannot be found.
std::filesystem::path ExecutableFolder();

}  // namespace tarnwick

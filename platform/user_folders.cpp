#include "platform/user_folders.h"

#include <unistd.h>

#include <cstdlib>

namespace tarnwick {
namespace {

std::filesystem::path FromEnvironment(const char* variable, const char* fallback_below_home) {
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / fallback_below_home;
}

}  // namespace

std::filesystem::path XdgDataHome() {
    return FromEnvironment("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path XdgConfigHome() {
    return FromEnvironment("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataFolder(std::string_view app_name) {
    return XdgDataHome() / (std::string(app_name) + " Files");
}

std::filesystem::path RegistryFile(std::string_view app_name) {
    return XdgConfigHome() / std::string(app_name) / "registry.ini";
}

std::filesystem::path AutostartFile(std::string_view app_name) {
    return XdgConfigHome() / "autostart" / (std::string(app_name) + ".desktop");
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace tarnwick

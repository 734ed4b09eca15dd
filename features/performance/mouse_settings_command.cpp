/*
 * Picks the desktop's mouse-settings program. It walks the colon-separated desktop names in order
 * and, for each name, the candidate table in order, and returns the first candidate whose program
 * is found on the PATH.
 */
#include "features/performance/mouse_settings_command.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tarnwick::performance {
namespace {

struct Candidate {
    const char* desktop;  // upper case, as compared
    std::vector<std::string> command;
};

// The first candidate of a desktop whose program exists wins.
const std::vector<Candidate>& Candidates() {
    // Order matters: for KDE, systemsettings is tried before kcmshell6 and kcmshell5.
    static const std::vector<Candidate> candidates = {
        {"GNOME", {"gnome-control-center", "mouse"}},
        {"UNITY", {"gnome-control-center", "mouse"}},
        {"BUDGIE", {"gnome-control-center", "mouse"}},
        {"KDE", {"systemsettings", "kcm_mouse"}},
        {"KDE", {"kcmshell6", "kcm_mouse"}},
        {"KDE", {"kcmshell5", "kcm_mouse"}},
        {"XFCE", {"xfce4-mouse-settings"}},
        {"MATE", {"mate-mouse-properties"}},
        {"X-CINNAMON", {"cinnamon-settings", "mouse"}},
        {"CINNAMON", {"cinnamon-settings", "mouse"}},
        {"LXQT", {"lxqt-config-input"}},
    };
    return candidates;
}

std::string Upper(std::string text) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::optional<std::vector<std::string>> MouseSettingsCommand(
    const std::string& desktops, const std::function<bool(const std::string&)>& on_path) {
    std::istringstream names(desktops);
    std::string name;
    // Example: "ubuntu:GNOME" checks "UBUNTU", which matches nothing, then "GNOME"; an empty
    // string runs no iterations and gives nothing.
    while (std::getline(names, name, ':')) {
        const std::string desktop = Upper(name);
        for (const Candidate& candidate : Candidates())
            if (desktop == candidate.desktop && on_path(candidate.command.front())) return candidate.command;
    }
    return std::nullopt;
}

}  // namespace tarnwick::performance

// The desktop's mouse settings program, by desktop name and what is on the PATH.
#include "features/performance/mouse_settings_command.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick::performance {
namespace {

// The desktop names string may hold several names joined by colons. installed is the set the
// lookup reports as present. expected is the full argument list.
struct Case {
    const char* desktops;
    std::set<std::string> installed;
    std::vector<std::string> expected;  // empty: no button
};

// Names match without regard to case and as whole tokens, so "GNOMEISH" fails. A program is only
// chosen for its own desktop: MATE finds nothing. For KDE, systemsettings wins over kcmshell6.
TEST(MouseSettingsCommandTest, ChosenByDesktopAndInstalledPrograms) {
    const Case cases[] = {
        {"GNOME", {"gnome-control-center"}, {"gnome-control-center", "mouse"}},
        {"ubuntu:GNOME", {"gnome-control-center"}, {"gnome-control-center", "mouse"}},
        {"GNOME", {}, {}},
        {"KDE", {"systemsettings", "kcmshell6"}, {"systemsettings", "kcm_mouse"}},
        {"KDE", {"kcmshell5"}, {"kcmshell5", "kcm_mouse"}},
        {"kde", {"kcmshell6"}, {"kcmshell6", "kcm_mouse"}},
        {"XFCE", {"xfce4-mouse-settings"}, {"xfce4-mouse-settings"}},
        {"X-Cinnamon", {"cinnamon-settings"}, {"cinnamon-settings", "mouse"}},
        {"MATE", {"gnome-control-center"}, {}},
        {"", {"gnome-control-center", "systemsettings"}, {}},
        {"sway", {"gnome-control-center"}, {}},
        {"GNOMEISH", {"gnome-control-center"}, {}},
    };
    for (const Case& c : cases) {
        const auto found = MouseSettingsCommand(
            c.desktops, [&](const std::string& name) { return c.installed.count(name) != 0; });
        // value_or turns "no button" into an empty vector, so one comparison covers both outcomes.
        EXPECT_EQ(found.value_or(std::vector<std::string>{}), c.expected) << c.desktops;
    }
}

}  // namespace
}  // namespace tarnwick::performance

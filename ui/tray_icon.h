// TrayIcon: the main window's notification-area icon on Qt's system tray. Clicks reach the
// owner as message 1690 with the Windows mouse message in the second parameter (513 left button
// down, 515 double click), as the window's tray callback expects. The icon also carries the
// menu with the exit item as a context menu: a StatusNotifier host (KDE Plasma, GNOME with the
// AppIndicator extension, ...) shows it from D-Bus, and choosing it posts command 100 to the
// owner as the window's own tray menu does. Window thread only.
#pragma once

#include <memory>
#include <string>

#include "facette/m_render.h"

class QMenu;
class QSystemTrayIcon;

namespace DUI {
class MWindow;
}

namespace tarnwick::ui {

// The tip's capacity in characters.
inline constexpr std::size_t kTrayTipChars = 127;

class TrayIcon {
  public:
    explicit TrayIcon(DUI::MWindow& owner);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon with the tip cut to 127 characters and the menu's exit item. The owner asks
    // Available() first.
    void Add(const DUI::Icon& icon, const std::string& tip, const std::string& exit_text);
    // The exit item's text, after a language change.
    void SetExitText(const std::string& exit_text);
    // Removes the icon when it is there.
    void Remove();
    bool IsAdded() const { return added_; }
    // Whether the desktop has a tray to put the icon in.
    static bool Available();

  private:
    DUI::MWindow& owner_;
    std::unique_ptr<QMenu> menu_;  // declared before the icon, which refers to it
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool added_ = false;
};

}  // namespace tarnwick::ui

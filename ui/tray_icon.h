// TrayIcon: the main window's notification-area icon on Qt's system tray. Clicks reach the
// owner as message 1690 with the Windows mouse message in the second parameter (513 left button
// down, 515 double click, 517 right button up), as the window's tray callback expects.
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "facette/m_render.h"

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

    // Adds the icon with the tip cut to 127 characters. The owner asks Available() first.
    void Add(const DUI::Icon& icon, const std::string& tip);
    // Removes the icon when it is there.
    void Remove();
    bool IsAdded() const { return added_; }
    // Whether the desktop has a tray to put the icon in.
    static bool Available();

  private:
    DUI::MWindow& owner_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool added_ = false;
};

}  // namespace tarnwick::ui

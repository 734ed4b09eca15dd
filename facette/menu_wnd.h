// MenuWnd: a pop-up menu ("Menu Window"). Fill it with AddMenu, then either Create, which shows it
// and posts the chosen command id to the parent window as (message, command id, 0), or TrackPopup,
// which waits for the choice and returns it. The MenuWnd object may be dropped once Create has
// returned. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facette/facette_types.h"

namespace DUI {

class MWindow;

class MenuWnd {
  public:
    void AddMenu(const std::string& text, int command, const std::string& icon = std::string());
    int GetMenuCount() const { return int(items_.size()); }

    // Shows the menu at a screen point, `width` pixels wide. The chosen command arrives at
    // parent->OnWindowMessage(message, command, 0); nothing arrives when the menu is dismissed.
    bool Create(MWindow* parent, Point screen_pos, int width, uint32_t message = kWmCommand);
    // Shows the menu and waits; returns the chosen command, or 0 when dismissed.
    int TrackPopup(Point screen_pos, int width);

    // Open menus (tests and the closing of transient windows).
    static bool IsAnyOpen();
    static void CloseAll();

  private:
    struct Item {
        std::string text;
        int command = 0;
        std::string icon;
    };
    std::vector<Item> items_;
};

// Closes every open pop-up list: combo box lists ("ComboWnd") and menus.
void ClosePopupLists();

}  // namespace DUI

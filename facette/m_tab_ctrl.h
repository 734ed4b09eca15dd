// MTabCtrl, a vertical column of page tabs, and MTabLayout, the page container a tab shows.
// Choosing a tab shows its container, hides the others and reports kNotifyClick with the tab's
// position. Hidden tabs take no room. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

class MTabCtrl : public MControlFont {
  public:
    MTabCtrl();
    // Adds a tab: its text, item id, icon (skin file) and the id of the container it shows (0: none).
    int AddItem(const std::string& text, int item_id, const std::string& icon = std::string(),
                int layout_id = 0);
    int GetItemCount() const { return int(items_.size()); }
    int GetItemId(int position) const;
    int FindItem(int item_id) const;
    bool SetItemText(int position, const std::string& text);
    std::string GetItemText(int position) const;
    void SetItemVisible(int position, bool visible);
    bool IsItemVisible(int position) const;
    // Shows the tab at `position` and its container, without reporting it.
    void SetCurSel(int position);
    int GetCurSel() const { return current_; }
    void SetItemSize(int width, int height);
    // Where the tab at `position` is drawn (local coordinates), empty when hidden.
    Rect GetItemRect(int position) const;
    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys, Home and End choose a visible tab as a click on it would.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseLeave() override;
    int NumberOfFrames() const override { return 4; }

  private:
    struct Item {
        std::string text;
        int item_id = 0;
        std::string icon;
        int layout_id = 0;
        bool visible = true;
    };
    int PositionAt(Point pos) const;
    void ShowLayouts();

    std::vector<Item> items_;
    int current_ = -1;
    int hover_ = -1;
    int item_width_ = 190;
    int item_height_ = 60;
};

// A page container: draws nothing of its own (its image, when given) and holds its members.
class MTabLayout : public MControl {
  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }
};

}  // namespace DUI

// MouseKeyCtrl: the key page's button list, one row per mouse button with its name and the
// description of its function. A click on a row selects it and reports kNotifyClick with the
// row's position. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

class MouseKeyCtrl : public MControlFont {
  public:
    MouseKeyCtrl();

    void DeleteAllItems();
    // Appends a row; returns its position.
    int AddItem(const std::string& name, const std::string& description, int key_value);
    int GetItemCount() const { return int(items_.size()); }
    // Selects a row without reporting it; -1 (or a position out of range) selects none.
    void SetSelectItem(int index);
    int GetSelectItem() const { return selected_; }
    // The key code of a row, or -1 when there is no such row.
    int GetItemKeyValue(int index) const;
    std::string GetItemKeyName(int index) const;
    std::string GetItemKeyDesc(int index) const;
    // The position of the row with this key code, or -1.
    int FindKeyValue(int key_value) const;
    // Sets the description of the row with this key code; false when there is none.
    bool SetItemKeyDesc(int key_value, const std::string& description);
    // Where a row is drawn (local coordinates); empty when it lies outside the control.
    Rect GetItemRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys choose the neighbouring row as a click on it would.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseLeave() override;
    int NumberOfFrames() const override { return 4; }

  private:
    struct Item {
        std::string name;
        std::string description;
        int key_value = 0;
    };
    int ItemAt(Point pos) const;

    std::vector<Item> items_;
    int selected_ = -1;
    int hover_ = -1;
};

}  // namespace DUI

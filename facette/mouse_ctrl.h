// MouseCtrl: the key page's mouse picture with one marker per button: a line from the button to
// its name at the left (direction 0) or the right (direction 1). A click on a marker selects it
// and reports kNotifyClick with its position. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

class MouseCtrl : public MControlFont {
  public:
    MouseCtrl();

    void DeleteAllItems();
    // Appends a marker: a line from x1 to x2 at height y (local coordinates); returns its position.
    int AddItem(const std::string& name, int key_value, int direction, int x1, int x2, int y);
    int GetItemCount() const { return int(items_.size()); }
    // Selects a marker without reporting it; -1 (or a position out of range) selects none.
    void SetSelectItem(int index);
    int GetSelectItem() const { return selected_; }
    // The key code of a marker, or -1 when there is no such marker.
    int GetItemKeyValue(int index) const;
    std::string GetItemName(int index) const;
    // The area a click on the marker hits (local coordinates); empty when there is none.
    Rect GetItemRect(int index) const;
    // The picture of the mouse drawn in the middle of the background (a skin file).
    void SetMousePicture(const std::string& file);

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys choose the neighbouring item as a click on it would.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseLeave() override;

  private:
    struct Item {
        std::string name;
        int key_value = 0;
        int direction = 0;
        int x1 = 0;
        int x2 = 0;
        int y = 0;
    };
    int ItemAt(Point pos) const;
    void PaintMarker(QPainter& painter, int index) const;

    std::vector<Item> items_;
    std::string mouse_picture_;
    int selected_ = -1;
    int hover_ = -1;
};

}  // namespace DUI

// ReporteCtrl: the report-rate list, one button per rate side by side, each with its text and
// a colour mark; the selected one is lit. A click selects an item and reports kNotifyClick with
// its position. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

class ReporteCtrl : public MControlFont {
  public:
    int AddItem(const std::string& text, std::intptr_t data, ColorRef colour);
    void DeleteAllItems();
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::string GetItemText(int index) const;
    std::intptr_t GetItemData(int index) const;
    void SetItemText(int index, const std::string& text);
    // Selects without reporting; -1 selects nothing.
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    // Data of the selected item, or -1.
    std::intptr_t GetCurData() const;
    // Selects the first item with this data; false (selection unchanged) when none has it.
    bool SelectData(std::intptr_t data);
    std::string GetTitle() const override;
    Rect GetItemRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys choose the neighbouring item as a click on it would.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;

  private:
    struct Item {
        std::string text;
        std::intptr_t data;
        ColorRef colour;
    };
    std::vector<Item> items_;
    int current_ = -1;
};

}  // namespace DUI

// Drop-down lists. A click opens the list ("ComboWnd"); choosing an item selects it and reports
// kNotifyClick with the item's position. MComboBox2 adds a label and a mark for the selector whose
// group is in use. Window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facette/m_button.h"

namespace DUI {

class MComboBox : public MButton {
  public:
    MComboBox();
    ~MComboBox() override;

    int AddItem(const std::string& text, std::intptr_t data = 0);
    int InsertItem(int index, const std::string& text, std::intptr_t data = 0);
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetCount() const { return int(items_.size()); }
    // Selects a position without reporting it; -1 (or a position out of range) selects nothing.
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    // Data of the selected item, or -1 when nothing is selected.
    std::intptr_t GetCurData() const;
    // Selects the first item with this data; false (selection unchanged) when there is none.
    bool SelectData(std::intptr_t data);
    bool SetItemText(int index, const std::string& text);
    std::string GetItemText(int index) const;
    std::intptr_t GetItemData(int index) const;
    std::string GetTitle() const override;

    bool IsDropped() const;
    void ShowDropDown();
    void CloseDropDown();

  protected:
    void OnPaint(QPainter& painter) override;
    void OnClicked() override;
    // Enter and Space open the list; Up and Down choose the neighbouring item as the list would.
    bool OnNavKey(NavKey key) override;
    virtual bool IsMarked() const { return false; }

  private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    void OnChosen(int index);

    std::vector<Item> items_;
    int current_ = -1;
    class PopupList* popup_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class MComboBox2 : public MComboBox {
  public:
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

  protected:
    bool IsMarked() const override { return checked_; }

  private:
    bool checked_ = false;
};

}  // namespace DUI

// DListBox: a list of text rows, each with item data, as the profile pop-up uses it. A click on a
// row makes it the current row and reports kNotifyClick with its position. With in-place editing
// switched on, every row shows an edit mark: a click on it (which makes the row current without a
// report), a double click or BeginEdit opens an editor over the row; Enter, a click elsewhere or
// EndEdit(true) writes the text into the row and reports kNotifyEditDone with the position (Escape leaves the
// row as it was). Selections made by the program report nothing. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facette/editable_row_list.h"

namespace DUI {

class DListBox : public EditableRowList {
  public:
    DListBox();

    // Adds a row; `icon` is accepted for the interface and not drawn. Returns its position.
    int AddString(const std::string& text, std::intptr_t data, int icon = -1);
    void ResetContent();
    int GetCount() const { return int(items_.size()); }
    std::string GetItemText(int index) const;
    std::intptr_t GetItemData(int index) const;
    bool SetItemText(int index, const std::string& text);
    // The current row: -1 (or a position out of range) for none.
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    // Makes the first row carrying `data` current; false (and no current row) when none does.
    bool SetCurData(std::intptr_t data);
    // The current row's data, or -1 without a current row.
    std::intptr_t GetCurData() const;

    // In-place editing of a row's text (BeginEdit makes the edited row current).
    void SetEditable(bool editable);
    bool IsEditable() const { return editable_; }

    Rect GetEditMarkRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Up/Down, Page Up/Down, Home and End move the current row without a report; Enter or Space
    // chooses it as a click does; F2 edits its text as a click on its mark does. Keys go to the
    // editor while one is open.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseDoubleClick(Point pos, int button) override;
    int NumberOfFrames() const override { return 4; }
    int RowCount() const override { return GetCount(); }
    std::string RowText(int index) const override { return GetItemText(index); }
    void SetRowText(int index, const std::string& text) override { items_[size_t(index)].text = text; }
    Rect EditorRect(const Rect& row) const override;
    bool TakesEdits() const override { return editable_; }
    void OnEditBegun(int index) override { current_ = index; }

  private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };

    std::vector<Item> items_;
    int current_ = -1;
    bool editable_ = false;
    std::string edit_image_ = "btn_more.png";
};

}  // namespace DUI

// MacroList: the macro page's list of macros, one row per macro with a text and item data (the
// macro_id). A click selects a row and reports kNotifyClick with its position; a right click
// selects it and asks for the menu (kNotifyMenu). A double click, or a click on the selected row's
// edit mark, opens an in-place editor over the row; Enter or leaving it writes the text into the
// row and reports kNotifyEditDone with the position (Escape leaves the row as it was). Selections
// made by the program report nothing. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facette/editable_row_list.h"

namespace DUI {

class MacroList : public EditableRowList {
  public:
    MacroList();

    int AddString(const std::string& text, std::intptr_t data, int icon = -1);
    bool DeleteString(int index);
    void ResetContent();
    int GetCount() const { return int(items_.size()); }
    // -1 (or a position out of range) selects nothing.
    void SetCurSel(int index);
    int GetCurSel() const { return selected_; }
    std::string GetItemText(int index) const;
    std::intptr_t GetItemData(int index) const;
    bool ModifyItemString(int index, const std::string& text);

    // The image of the edit mark on the selected row.
    void SetEditImage(const std::string& file) { edit_image_ = file; }

    Rect GetEditMarkRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys choose the neighbouring row as a click would; Enter or Space asks for the
    // selected row's menu (rename, delete, ...); F2 edits the selected row's name as a click on
    // its mark does. Keys go to the name while it is edited.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseDoubleClick(Point pos, int button) override;
    int NumberOfFrames() const override { return 4; }
    int RowCount() const override { return GetCount(); }
    std::string RowText(int index) const override { return GetItemText(index); }
    void SetRowText(int index, const std::string& text) override { items_[size_t(index)].text = text; }
    Rect EditorRect(const Rect& row) const override;

  private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };

    std::vector<Item> items_;
    int selected_ = -1;
    std::string edit_image_ = "btn_more.png";
};

}  // namespace DUI

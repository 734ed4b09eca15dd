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

#include "facette/m_control.h"

class QLineEdit;

namespace DUI {

class DListBox : public MControlFont {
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

    // In-place editing of a row's text.
    void SetEditable(bool editable);
    bool IsEditable() const { return editable_; }
    // Opens the editor over row `index` (which becomes current); false when editing is off or
    // there is no such row.
    bool BeginEdit(int index);
    // Ends the editor: `commit` writes its text into the row and reports it.
    void EndEdit(bool commit);
    bool IsEditing() const { return editing_ >= 0; }
    // The editor while one is open (tests type into it).
    QLineEdit* Editor() const { return editor_; }

    // Row geometry in local coordinates; empty when the row is scrolled out of view.
    Rect GetItemRect(int index) const;
    Rect GetEditMarkRect(int index) const;

  protected:
    void Init() override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseDoubleClick(Point pos, int button) override;
    void OnEnabledChanged() override;
    int NumberOfFrames() const override { return 4; }

  private:
    friend class DListBoxEvents;
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    int ItemAt(Point pos) const;
    int VisibleRows() const;
    void ScrollBy(int rows);
    void EnsureVisible(int index);

    std::vector<Item> items_;
    int current_ = -1;
    int first_ = 0;  // first row shown
    int editing_ = -1;
    bool editable_ = false;
    std::string edit_image_ = "btn_more.png";
    QLineEdit* editor_ = nullptr;
};

}  // namespace DUI

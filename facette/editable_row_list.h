// EditableRowList: a RowList whose rows carry a name the user can edit in place (the macros, the
// profiles). The editor opens over a row; Enter, leaving it or EndEdit(true) writes its text into
// the row and reports kNotifyEditDone with the position, Escape leaves the row as it was. Enter
// and Escape stay with the editor (they never reach the list as keys of its own), and a closing
// editor hands the keyboard focus back to the list, so the keys go on to work on the rows.
// Window thread only.
#pragma once

#include <string>

#include "facette/row_list.h"

class QLineEdit;

namespace DUI {

class EditableRowList : public RowList {
  public:
    // Opens the editor over row `index`; false when there is no such row, the list is disabled
    // or takes no edits now. An edit already open is written first.
    bool BeginEdit(int index);
    // Ends the editor: `commit` writes its text into the row and reports it.
    void EndEdit(bool commit);
    bool IsEditing() const { return editing_ >= 0; }
    // The editor while one is open (tests type into it).
    QLineEdit* Editor() const { return editor_; }

  protected:
    using RowList::RowList;

    virtual std::string RowText(int index) const = 0;
    virtual void SetRowText(int index, const std::string& text) = 0;
    // Where the editor sits over a row shown at `row` (local coordinates).
    virtual Rect EditorRect(const Rect& row) const = 0;
    virtual bool TakesEdits() const { return true; }
    // The editor has just opened over row `index`.
    virtual void OnEditBegun(int /*index*/) {}

    void Init() override;
    void OnScrolling() override { EndEdit(true); }
    void OnEnabledChanged() override;
    int EditingRow() const { return editing_; }

  private:
    int editing_ = -1;
    QLineEdit* editor_ = nullptr;
};

}  // namespace DUI

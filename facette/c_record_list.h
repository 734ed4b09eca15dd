// CRecordList: the events of one macro, one row per item with a text (desc), a type, a value and
// a stamp. Rows show their number, a kind text and the desc. A click selects a row and reports
// kNotifyClick with its position; a right click or a click on the selected row's more mark
// selects it and asks for the item menu (kNotifyItemMenu). Selections made by the program report
// nothing. GetEventCount counts the press and release rows (types 2 to 5), not the pauses: those
// are the items the mouse keeps as entries. Window thread only.
#pragma once

#include <string>
#include <vector>

#include "facette/row_list.h"

namespace DUI {

struct RecordItem {
    std::string desc;
    int type = 0;
    int value = 0;
    int stamp = 0;
    bool operator==(const RecordItem&) const = default;
};

class CRecordList : public RowList {
  public:
    CRecordList();

    int AddString(const std::string& desc, int type, int value, int stamp);
    // Inserts at `position`; -1 or a position past the end appends.
    int InsertString(int position, const std::string& desc, int type, int value, int stamp);
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return int(items_.size()); }
    int GetEventCount() const;
    // The selected row, -1 when none (both names are used by the page).
    int GetSelectEvent() const { return selected_; }
    int GetCurSel() const { return selected_; }
    void SetCurSel(int index);
    bool GetRecordInfo(int index, RecordItem& item) const;
    const std::vector<RecordItem>& GetRecordItems() const { return items_; }
    // Replaces the row at `index`.
    bool SetRecordInfo(int index, const std::string& desc, int type, int value, int stamp);
    // Sets desc and value of every row of `type` carrying `stamp` (the press or the release of
    // one action); returns how many rows changed.
    int SetRecordInfo(int stamp, int type, const std::string& desc, int value);
    // Moves: the moved row stays selected in its new place.
    bool MoveTop(int index);
    bool MoveBottom(int index);
    bool SwapItem(int first, int second);

    // Kind texts of the type column: pause, key, mouse button.
    void SetKindTexts(const std::string& pause, const std::string& key, const std::string& mouse);
    void SetRowImage(const std::string& file) { row_image_ = file; }
    void SetMoreImage(const std::string& file) { more_image_ = file; }
    // Left edges of the three columns (number, kind, event), local coordinates.
    void SetColumns(int number, int kind, int event);

    Rect GetMoreMarkRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys choose the neighbouring event as a click would; Enter or Space asks for the
    // selected event's menu.
    bool OnNavKey(NavKey key) override;
    int RowCount() const override { return GetItemCount(); }
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnEnabledChanged() override { UpdateControl(); }

  private:
    std::string KindText(int type) const;

    std::vector<RecordItem> items_;
    int selected_ = -1;
    std::string row_image_ = "img_list_bkg.png";
    std::string more_image_ = "btn_more.png";
    std::string kind_pause_, kind_key_, kind_mouse_;
    int column_number_ = 12, column_kind_ = 70, column_event_ = 190;
};

}  // namespace DUI

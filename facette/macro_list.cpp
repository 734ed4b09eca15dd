// MacroList; see macro_list.h.
#include "facette/macro_list.h"

#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

constexpr int kRowHeight = 36;
constexpr int kRowGap = 4;
constexpr int kTextInset = 12;
constexpr int kMarkSize = 20;
constexpr int kEditorInset = 4;
constexpr int kFrameSelected = 2;

}  // namespace

// The row height and gap given to the base class are the ones the mark placement below also uses
// (kRowHeight).
MacroList::MacroList() : EditableRowList(kRowHeight, kRowGap, 1) {
    SetFont(14);
}

// The icon argument is ignored. The return value is the new row's position, always the last one.
int MacroList::AddString(const std::string& text, std::intptr_t data, int /*icon*/) {
    items_.push_back(Item{text, data});
    UpdateControl();
    return GetCount() - 1;
}

// An open editor is closed without writing its text before the row goes. This keeps a half-typed
// name from landing on the row that moves into this position.
bool MacroList::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return false;
    EndEdit(false);
    items_.erase(items_.begin() + index);
    // Keeps the selection on the same macro. With row 3 selected, deleting row 1 leaves the
    // selection at 2, and deleting the selected row clears it.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    ClampScroll();
    UpdateControl();
    return true;
}

void MacroList::ResetContent() {
    EndEdit(false);
    items_.clear();
    selected_ = -1;
    ResetScroll();
    UpdateControl();
}

// Sets the selection without any Notify; only mouse clicks and navigation keys report.
void MacroList::SetCurSel(int index) {
    selected_ = index >= 0 && index < GetCount() ? index : -1;
    EnsureVisible(selected_);
    UpdateControl();
}

std::string MacroList::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

std::intptr_t MacroList::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : 0;
}

bool MacroList::ModifyItemString(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    items_[size_t(index)].text = text;
    UpdateControl();
    return true;
}

// A row outside the view comes back from GetItemRect with zero width and is returned as it is, so
// the mark is empty too. Otherwise the 20-pixel mark sits 8 pixels in from the right and is
// centred vertically: (36 - 20) / 2 = 8. A row with top 100 and right 300 gives {272, 108, 292,
// 128}.
Rect MacroList::GetEditMarkRect(int index) const {
    const Rect row = GetItemRect(index);
    if (row.Width() == 0) return row;
    const int top = row.top + (kRowHeight - kMarkSize) / 2;
    return Rect{row.right - kMarkSize - 8, top, row.right - 8, top + kMarkSize};
}

// The editor is inset 6 pixels at the left and 4 at top and bottom. Its right end stops 26 pixels
// short of the row's right edge.
Rect MacroList::EditorRect(const Rect& row) const {
    return Rect{row.left + kTextInset / 2, row.top + kEditorInset, row.right - kTextInset / 2 - kMarkSize,
                row.bottom - kEditorInset};
}

void MacroList::OnPaint(QPainter& painter) {
    const QPixmap& row_image = paint::SkinImage(GetImage());
    const QPixmap& mark = paint::SkinImage(edit_image_);
    painter.setFont(MakeFont());
    // Starts at the first visible row and stops at the first row GetItemRect reports as
    // zero-width, which is past the bottom of the view.
    for (int i = GetFirstVisible(); i < GetCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) break;
        // A disabled list draws every row in the disabled frame, even the selected one.
        const int frame = !IsEnabled()     ? skin::kStateDisabled
                          : i == selected_ ? kFrameSelected
                                           : skin::kStateNormal;
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, paint::ToQRect(row), row_image, frame, NumberOfFrames(),
                        QMargins(b, b, b, b));
        // The row being edited gets only its background; the editor shows the text.
        if (i == EditingRow()) continue;
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextMain : skin::kTextDisabled));
        const Rect text_area{row.left + kTextInset, row.top, row.right - kTextInset - kMarkSize - 8,
                             row.bottom};
        paint::DrawBoxText(painter, paint::ToQRect(text_area), Qt::AlignLeft | Qt::AlignVCenter,
                           paint::Q(items_[size_t(i)].text), true);
        // Only the selected row carries the edit mark, and only when its image loaded.
        if (i == selected_ && !mark.isNull())
            paint::DrawFrame(painter, paint::ToQRect(GetEditMarkRect(i)), mark, skin::kStateNormal,
                             skin::kStateCount);
    }
}

void MacroList::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    // Clicks on the row being edited are left to the editor.
    if (index < 0 || index == EditingRow()) return;
    // Only a left click on the mark of a row that is already selected opens the editor. The first
    // click on a row just selects it.
    if (button == kMouseLeft && index == selected_ && GetEditMarkRect(index).Contains(pos)) {
        BeginEdit(index);
        return;
    }
    // Any other click first commits an open edit (EndEdit(true)), then selects and reports. A
    // right click reports kNotifyMenu instead of kNotifyClick.
    EndEdit(true);
    selected_ = index;
    UpdateControl();
    Notify(button == kMouseRight ? kNotifyMenu : kNotifyClick, index);
}

void MacroList::OnMouseDoubleClick(Point pos, int button) {
    const int index = ItemAt(pos);
    // A double click edits the row under the pointer even when it is not the selected one.
    if (button == kMouseLeft && index >= 0) BeginEdit(index);
}

bool MacroList::OnNavKey(NavKey key) {
    // While a name is edited, every key is refused here so it reaches the editor.
    if (IsEditing()) return false;
    if (key == NavKey::Activate) {
        if (selected_ < 0) return false;
        Notify(kNotifyMenu, selected_);
        return true;
    }
    if (key == NavKey::Edit) return BeginEdit(selected_);
    if (!IsListMove(key)) return false;
    const int next = StepIndex(selected_, GetCount(), key);
    // A move is reported only when the selection actually changes. At either end of the list the
    // key is still consumed, since true is returned.
    if (next >= 0 && next != selected_) {
        SetCurSel(next);
        Notify(kNotifyClick, next);
    }
    return true;
}

}  // namespace DUI

// DListBox; see d_list_box.h.
#include "facette/d_list_box.h"

#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Rows are 32 px high with 4 px between them; these two values also go to EditableRowList in the
// constructor, and kRowHeight centres the edit mark in a row.
constexpr int kRowHeight = 32;
constexpr int kRowGap = 4;
constexpr int kTextInset = 12;
// Editable rows are narrow (a pop-up as wide as its button), so their text and mark sit closer
// to the edges.
constexpr int kEditableTextInset = 6;
// The edit mark is a 20 px square, 4 px from the row's right edge and (32 - 20) / 2 = 6 px below
// its top; with a row whose right edge is 200 it spans x 176 to 196.
constexpr int kMarkSize = 20;
constexpr int kMarkInset = 4;
constexpr int kMarkGap = 2;
constexpr int kEditorInset = 4;
constexpr int kFrameCurrent = 2;

}  // namespace

DListBox::DListBox() : EditableRowList(kRowHeight, kRowGap, 1) {
    SetFont(14);
}

// Appends without touching the current row or the scroll; the result is the new last index, so the
// third row added returns 2.
int DListBox::AddString(const std::string& text, std::intptr_t data, int /*icon*/) {
    items_.push_back(Item{text, data});
    UpdateControl();
    return GetCount() - 1;
}

// Closes any open editor without writing it back before the rows it points into are cleared, then
// drops the current row and resets the scroll.
void DListBox::ResetContent() {
    EndEdit(false);
    items_.clear();
    current_ = -1;
    ResetScroll();
    UpdateControl();
}

// An index out of range yields an empty text here and data 0 below, the same values a real row may
// hold.
std::string DListBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

std::intptr_t DListBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : 0;
}

bool DListBox::SetItemText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    items_[size_t(index)].text = text;
    UpdateControl();
    return true;
}

// Any index outside the rows becomes -1, and EnsureVisible receives that same value; no
// notification is sent, so selections made by code stay silent.
void DListBox::SetCurSel(int index) {
    current_ = index >= 0 && index < GetCount() ? index : -1;
    EnsureVisible(current_);
    UpdateControl();
}

// The first row with matching data wins when several share it; with no match the current row is
// cleared through SetCurSel(-1), and the result tells which case happened.
bool DListBox::SetCurData(std::intptr_t data) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [data](const Item& item) { return item.data == data; });
    SetCurSel(found == items_.end() ? -1 : int(found - items_.begin()));
    return current_ >= 0;
}

std::intptr_t DListBox::GetCurData() const {
    // A row whose data is -1 gives the same result as having no current row.
    return current_ >= 0 ? items_[size_t(current_)].data : -1;
}

// Switching editing off closes an open editor and throws away what was typed.
void DListBox::SetEditable(bool editable) {
    editable_ = editable;
    if (!editable_) EndEdit(false);
    UpdateControl();
}

// A row rectangle of width 0 is returned unchanged, so a row with no area also has an empty mark.
Rect DListBox::GetEditMarkRect(int index) const {
    const Rect row = GetItemRect(index);
    if (row.Width() == 0) return row;
    const int top = row.top + (kRowHeight - kMarkSize) / 2;
    return Rect{row.right - kMarkSize - kMarkInset, top, row.right - kMarkInset, top + kMarkSize};
}

// The editor sits 4 px inside every edge of the row: a row spanning 0 to 200 by 0 to 32 gives an
// editor from 4 to 196 by 4 to 28.
Rect DListBox::EditorRect(const Rect& row) const {
    return Rect{row.left + kEditorInset, row.top + kEditorInset, row.right - kEditorInset,
                row.bottom - kEditorInset};
}

// Paints from the first visible row and stops at the first row whose rectangle has width 0. The
// background frame is the disabled frame when the control is off, frame 2 for the current row, and
// the normal frame otherwise, chosen from the four frames NumberOfFrames declares.
void DListBox::OnPaint(QPainter& painter) {
    const QPixmap& row_image = paint::SkinImage(GetImage());
    const QPixmap& mark = paint::SkinImage(edit_image_);
    painter.setFont(MakeFont());
    // In edit mode text starts 6 px in and 2 + 20 + 4 = 26 px are kept free on the right for the
    // mark; otherwise both sides keep 12 px.
    const int inset = editable_ ? kEditableTextInset : kTextInset;
    const int mark_space = editable_ ? kMarkGap + kMarkSize + kMarkInset : inset;
    for (int i = GetFirstVisible(); i < GetCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) break;
        const int frame = !IsEnabled()    ? skin::kStateDisabled
                          : i == current_ ? kFrameCurrent
                                          : skin::kStateNormal;
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, paint::ToQRect(row), row_image, frame, NumberOfFrames(),
                        QMargins(b, b, b, b));
        // The row being edited keeps its background, but its text and mark are skipped because the
        // editor is drawn over it.
        if (i == EditingRow()) continue;
        // The mark takes room on the right only: rows are narrow, and names need the width more
        // than exact centring.
        const Rect text_area{row.left + inset, row.top, row.right - mark_space, row.bottom};
        const Qt::Alignment horizontal = Alignment() == kAlignCenter  ? Qt::AlignHCenter
                                         : Alignment() == kAlignRight ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextMain : skin::kTextDisabled));
        paint::DrawBoxText(painter, paint::ToQRect(text_area), horizontal | Qt::AlignVCenter,
                           paint::Q(items_[size_t(i)].text), true);
        // The mark is drawn only in edit mode and only when its image has loaded.
        if (editable_ && !mark.isNull())
            paint::DrawFrame(painter, paint::ToQRect(GetEditMarkRect(i)), mark, skin::kStateNormal,
                             skin::kStateCount);
    }
}

// Ignores buttons other than left, clicks between rows, and clicks on the row being edited, so
// clicks inside an open editor's row do not end the edit. A click on a mark starts editing that
// row, and OnEditBegun makes it current without a report.
void DListBox::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    if (button != kMouseLeft || index < 0 || index == EditingRow()) return;
    if (editable_ && GetEditMarkRect(index).Contains(pos)) {
        BeginEdit(index);
        return;
    }
    // Writes any open edit back before the current row changes, so kNotifyEditDone for the old row
    // comes before kNotifyClick for the new one.
    EndEdit(true);
    current_ = index;
    UpdateControl();
    Notify(kNotifyClick, index);
}

void DListBox::OnMouseDoubleClick(Point pos, int button) {
    const int index = ItemAt(pos);
    // A left double click on any row asks BeginEdit for it without checking the mark area.
    if (button == kMouseLeft && index >= 0) BeginEdit(index);
}

// While an editor is open every key is refused so it reaches the editor. Enter or Space reports
// the current row as a click does, or is refused when there is none; the edit key returns whatever
// BeginEdit returns for the current row.
bool DListBox::OnNavKey(NavKey key) {
    if (IsEditing()) return false;
    if (key == NavKey::Activate) {
        if (current_ < 0) return false;
        Notify(kNotifyClick, current_);
        return true;
    }
    if (key == NavKey::Edit) return BeginEdit(current_);
    // A column of rows: Left and Right are no moves here.
    if (!IsListMove(key) || key == NavKey::Left || key == NavKey::Right) return false;
    // VisibleRows serves as the page size for Page Up and Page Down, and a move is accepted even
    // at either end so the key does not go on to another control.
    const int next = StepIndex(current_, GetCount(), key, VisibleRows());
    // SetCurSel rather than a report, so key moves stay silent and EnsureVisible scrolls the new
    // row into view.
    if (next >= 0 && next != current_) SetCurSel(next);
    return true;
}

}  // namespace DUI

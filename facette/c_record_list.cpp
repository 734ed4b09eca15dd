// CRecordList; see c_record_list.h.
#include "facette/c_record_list.h"

#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Row geometry handed to RowList, which lays out the rows and handles scrolling.
constexpr int kRowHeight = 30;
constexpr int kRowGap = 2;
constexpr int kWheelRows = 3;  // rows one notch of the wheel scrolls
constexpr int kMarkSize = 20;
// Row image frame used for the selected row.
constexpr int kFrameSelected = 2;
// Record types: 1 pause, 2 key press, 3 key release, 5 mouse release. KindText shows the mouse
// label for every type other than 1, 2 and 3.
constexpr int kTypePause = 1;
constexpr int kTypeKeyPress = 2;
constexpr int kTypeKeyRelease = 3;
constexpr int kTypeMouseRelease = 5;

}  // namespace

CRecordList::CRecordList() : RowList(kRowHeight, kRowGap, kWheelRows) {
    SetFont(13);
}

int CRecordList::AddString(const std::string& desc, int type, int value, int stamp) {
    return InsertString(-1, desc, type, value, stamp);
}

// A negative or too-large position appends. When the new row lands at or before the selection, the
// selection index shifts so it keeps pointing at the same record. The new row is then scrolled
// into view.
int CRecordList::InsertString(int position, const std::string& desc, int type, int value, int stamp) {
    if (position < 0 || position > GetItemCount()) position = GetItemCount();
    items_.insert(items_.begin() + position, RecordItem{desc, type, value, stamp});
    if (selected_ >= position) ++selected_;
    EnsureVisible(position);
    UpdateControl();
    return position;
}

// Deleting the selected row clears the selection, and deleting a row above it shifts it up one.
// ClampScroll keeps the scroll offset in range after the list shrinks.
bool CRecordList::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    ClampScroll();
    UpdateControl();
    return true;
}

void CRecordList::DeleteAllItems() {
    items_.clear();
    selected_ = -1;
    ResetScroll();
    UpdateControl();
}

// Counts types 2 through 5 inclusive, so pauses (1) are left out and type 4 is counted as well.
int CRecordList::GetEventCount() const {
    return int(std::count_if(items_.begin(), items_.end(), [](const RecordItem& item) {
        return item.type >= kTypeKeyPress && item.type <= kTypeMouseRelease;
    }));
}

// An out-of-range index clears the selection.
void CRecordList::SetCurSel(int index) {
    selected_ = index >= 0 && index < GetItemCount() ? index : -1;
    EnsureVisible(selected_);
    UpdateControl();
}

bool CRecordList::GetRecordInfo(int index, RecordItem& item) const {
    if (index < 0 || index >= GetItemCount()) return false;
    item = items_[size_t(index)];
    return true;
}

bool CRecordList::SetRecordInfo(int index, const std::string& desc, int type, int value, int stamp) {
    if (index < 0 || index >= GetItemCount()) return false;
    items_[size_t(index)] = RecordItem{desc, type, value, stamp};
    UpdateControl();
    return true;
}

// Updates every record that matches both stamp and type, not only the first, and returns how many
// changed. It repaints only when at least one did.
int CRecordList::SetRecordInfo(int stamp, int type, const std::string& desc, int value) {
    int changed = 0;
    for (RecordItem& item : items_) {
        if (item.stamp != stamp || item.type != type) continue;
        item.desc = desc;
        item.value = value;
        ++changed;
    }
    if (changed > 0) UpdateControl();
    return changed;
}

// Rotating [0, index+1) brings the item to the front and shifts the ones above it down one: A B C
// D with index 2 becomes C A B D. Index 0 is refused as already on top. The selection moves to the
// moved item.
bool CRecordList::MoveTop(int index) {
    if (index <= 0 || index >= GetItemCount()) return false;
    std::rotate(items_.begin(), items_.begin() + index, items_.begin() + index + 1);
    SetCurSel(0);
    return true;
}

// Rotating [index, end) sends the item to the end: A B C D with index 1 becomes A C D B. The last
// row is refused as already at the bottom.
bool CRecordList::MoveBottom(int index) {
    if (index < 0 || index >= GetItemCount() - 1) return false;
    std::rotate(items_.begin() + index, items_.begin() + index + 1, items_.end());
    SetCurSel(GetItemCount() - 1);
    return true;
}

// The selection follows the swapped item, and swapping a row with itself changes nothing.
bool CRecordList::SwapItem(int first, int second) {
    if (first < 0 || second < 0 || first >= GetItemCount() || second >= GetItemCount()) return false;
    std::swap(items_[size_t(first)], items_[size_t(second)]);
    if (selected_ == first)
        selected_ = second;
    else if (selected_ == second)
        selected_ = first;
    EnsureVisible(selected_);
    UpdateControl();
    return true;
}

void CRecordList::SetKindTexts(const std::string& pause, const std::string& key, const std::string& mouse) {
    kind_pause_ = pause;
    kind_key_ = key;
    kind_mouse_ = mouse;
    UpdateControl();
}

void CRecordList::SetColumns(int number, int kind, int event) {
    column_number_ = number;
    column_kind_ = kind;
    column_event_ = event;
    UpdateControl();
}

std::string CRecordList::KindText(int type) const {
    if (type == kTypePause) return kind_pause_;
    if (type == kTypeKeyPress || type == kTypeKeyRelease) return kind_key_;
    return kind_mouse_;
}

// A 20-pixel square set 6 pixels in from the row's right edge and centred vertically. An empty
// rect is passed through for rows not shown.
Rect CRecordList::GetMoreMarkRect(int index) const {
    const Rect row = GetItemRect(index);
    if (row.Width() == 0) return row;
    const int top = row.top + (kRowHeight - kMarkSize) / 2;
    return Rect{row.right - kMarkSize - 6, top, row.right - 6, top + kMarkSize};
}

// Painting starts at the first visible row and stops at the first row whose rect is empty.
void CRecordList::OnPaint(QPainter& painter) {
    const QPixmap& row_image = paint::SkinImage(row_image_);
    const QPixmap& more = paint::SkinImage(more_image_);
    painter.setFont(MakeFont());
    for (int i = GetFirstVisible(); i < GetItemCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) break;
        // Disabled outranks selected, so a disabled list shows no selection frame.
        const int frame = !IsEnabled()     ? skin::kStateDisabled
                          : i == selected_ ? kFrameSelected
                                           : skin::kStateNormal;
        paint::DrawNine(painter, paint::ToQRect(row), row_image, frame, skin::kStateCount,
                        QMargins(6, 6, 6, 6));
        const RecordItem& item = items_[size_t(i)];
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextDim : skin::kTextDisabled));
        const int h = row.Height();
        // Three columns at the x offsets set by SetColumns: the 1-based row number, the kind
        // label, and the description. The description ends short of the mark, leaving 12 more
        // pixels of padding.
        paint::DrawBoxText(painter, QRect(column_number_, row.top, column_kind_ - column_number_, h),
                           Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
        paint::DrawBoxText(painter, QRect(column_kind_, row.top, column_event_ - column_kind_, h),
                           Qt::AlignLeft | Qt::AlignVCenter, paint::Q(KindText(item.type)));
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextMain : skin::kTextDisabled));
        const int event_width = row.right - column_event_ - kMarkSize - 12;
        paint::DrawBoxText(painter, QRect(column_event_, row.top, event_width, h),
                           Qt::AlignLeft | Qt::AlignVCenter, paint::Q(item.desc), true);
        // The mark is drawn only on the selected row, which is the only row where OnMouseUp tests
        // it.
        if (i == selected_ && !more.isNull())
            paint::DrawFrame(painter, paint::ToQRect(GetMoreMarkRect(i)), more, skin::kStateNormal,
                             skin::kStateCount);
    }
}

// A right click anywhere on a row, or a left click on the mark of a row that is already selected,
// reports kNotifyItemMenu; anything else reports kNotifyClick. The mark test reads selected_
// before it is overwritten, so the first click on a row only selects it.
void CRecordList::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    if (index < 0) return;
    const bool more = button == kMouseLeft && index == selected_ && GetMoreMarkRect(index).Contains(pos);
    selected_ = index;
    UpdateControl();
    Notify(button == kMouseRight || more ? kNotifyItemMenu : kNotifyClick, index);
}

// Activate opens the item menu for the selected row. A move that lands on a new row selects it,
// scrolls to it and reports it as a click. A move that changes nothing still consumes the key.
bool CRecordList::OnNavKey(NavKey key) {
    if (key == NavKey::Activate) {
        if (selected_ < 0) return false;
        Notify(kNotifyItemMenu, selected_);
        return true;
    }
    if (!IsListMove(key)) return false;
    const int next = StepIndex(selected_, GetItemCount(), key);
    if (next >= 0 && next != selected_) {
        SetCurSel(next);
        Notify(kNotifyClick, next);
    }
    return true;
}

}  // namespace DUI

// RowList; see row_list.h.
#include "facette/row_list.h"

#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace DUI {

// Turns the wheel into scrolling by rows.
class RowListWheel : public QObject {
  public:
    // Parented to the control's widget, so it is deleted with that widget. It is a friend of
    // RowList so it can read wheel_rows_.
    RowListWheel(RowList* list, QObject* parent) : QObject(parent), list_(list) {}

  protected:
    // Wheel events are consumed, so the widget never sees them. Each event scrolls wheel_rows_,
    // whatever the size of the delta. Every other event passes through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        list_->ScrollBy(delta > 0 ? -list_->wheel_rows_ : list_->wheel_rows_);
        return true;
    }

  private:
    RowList* list_;
};

RowList::RowList(int row_height, int row_gap, int wheel_rows)
    : row_height_(row_height), row_gap_(row_gap), wheel_rows_(wheel_rows) {}

void RowList::Init() {
    Widget()->installEventFilter(new RowListWheel(this, Widget()));
}

// Adding one gap to the height lets the last row fit without a gap after it. For example, 200
// pixels with 40-pixel rows and 4-pixel gaps gives 204 / 44 = 4 rows.
int RowList::VisibleRows() const {
    return std::max(1, (GetRect().Height() + row_gap_) / (row_height_ + row_gap_));
}

// The first row is kept between 0 and RowCount() - VisibleRows(). A scroll that changes nothing
// does not call OnScrolling. Otherwise OnScrolling runs before first_ moves, while the rows are
// still where they were.
void RowList::ScrollBy(int rows) {
    const int first = std::clamp(first_ + rows, 0, std::max(0, RowCount() - VisibleRows()));
    if (first == first_) return;
    OnScrolling();
    first_ = first;
    UpdateControl();
}

// Only first_ is changed. There is no repaint and no OnScrolling, so the caller updates the
// control.
void RowList::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < first_) first_ = index;
    if (index >= first_ + VisibleRows()) first_ = index - VisibleRows() + 1;
}

void RowList::ClampScroll() {
    first_ = std::clamp(first_, 0, std::max(0, RowCount() - VisibleRows()));
}

// For example, with 40-pixel rows, 4-pixel gaps and first_ 2, row 4 spans y 88 to 128. Rows above
// first_, below the visible ones or past the end give an empty rect.
Rect RowList::GetItemRect(int index) const {
    if (index < first_ || index >= RowCount() || index >= first_ + VisibleRows()) return Rect{};
    const int top = (index - first_) * (row_height_ + row_gap_);
    return Rect{0, top, GetRect().Width(), top + row_height_};
}

// Rows past the visible ones have empty rects and so never match.
int RowList::ItemAt(Point pos) const {
    for (int i = first_; i < RowCount(); ++i)
        if (GetItemRect(i).Contains(pos)) return i;
    return -1;
}

}  // namespace DUI

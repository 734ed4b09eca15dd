// PopupList; see popup_list.h.
#include "facette/popup_list.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// The registry of lists that are alive, built on first use. Each constructor appends to it and
// each destructor erases from it, so the newest list is always last.
std::vector<PopupList*>& Open() {
    static std::vector<PopupList*> lists;
    return lists;
}

// The same padding is used when measuring in WidestItemWidth and when placing text in paintEvent,
// so the two agree on how much room an item needs.
constexpr int kTextPadding = 12;
constexpr int kFontSize = 14;

}  // namespace

// A parentless Qt::Popup window with WA_DeleteOnClose, so close() leads to deletion and then to
// the destructor's Finish(-1). The current item starts hovered and, when it lies past the first
// page, it is scrolled into view. For example, with 15 items and current 12, first_row_ becomes
// min(12, 15 - 10) = 5, so rows 5 to 14 show and 12 is the eighth of them.
PopupList::PopupList(const QString& title, std::vector<PopupItem> items, int current, ChooseFn on_done)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint),
      items_(std::move(items)),
      current_(current),
      on_done_(std::move(on_done)) {
    hover_ = current_;  // the keys start from the item in use
    setWindowTitle(title);
    setObjectName(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Open().push_back(this);
    if (current_ >= kMaxRows) first_row_ = std::min(current_, ItemCount() - kMaxRows);
}

// Erasing first keeps a list that is being destroyed out of OpenLists. Finish(-1) reports only if
// neither Choose nor hideEvent has reported already, because done_ guards it.
PopupList::~PopupList() {
    std::erase(Open(), this);
    Finish(-1);
}

// Returns a copy, so a caller such as CloseAll can close lists while walking the result even as
// their destructors erase entries from the registry.
std::vector<PopupList*> PopupList::OpenLists() {
    return Open();
}

void PopupList::CloseAll() {
    for (PopupList* list : OpenLists()) list->close();
}

// An item needs its icon width plus the same 8-pixel gap paintEvent leaves, plus its text advance.
// For example, a 16-pixel icon with 100 pixels of text gives 124, and the list then needs 124 + 24
// + 3 = 151.
int PopupList::WidestItemWidth() const {
    const QFontMetrics metrics(paint::SkinFont(kFontSize));
    int widest = 0;
    for (const PopupItem& item : items_) {
        const QPixmap& icon = paint::SkinImage(item.icon.toStdString());
        const int icon_room = icon.isNull() ? 0 : icon.width() + 8;
        widest = std::max(widest, icon_room + metrics.horizontalAdvance(item.text));
    }
    // Text padding on both sides, the one-pixel frame and the rounding of the advance.
    return widest + 2 * kTextPadding + 3;
}

// Height is one 32-pixel row per item, between 1 and kMaxRows rows, plus 2 for the frame; three
// items give 98 pixels. If the frame would pass the bottom of the available screen area, its
// bottom is moved to flip_height above the point. When no screen is found at the point, the list
// stays where asked.
void PopupList::ShowAt(const QPoint& global_pos, int width, int flip_height) {
    const int rows = std::clamp(ItemCount(), 1, kMaxRows);
    // A list keeps the width asked for unless an item would be cut; then it grows to show it whole.
    QRect frame(global_pos, QSize(std::max({width, 60, WidestItemWidth()}), rows * kItemHeight + 2));
    if (QScreen* screen = QGuiApplication::screenAt(global_pos)) {
        if (frame.bottom() > screen->availableGeometry().bottom())
            frame.moveBottom(global_pos.y() - flip_height);
    }
    setGeometry(frame);
    show();
}

// Rows are placed relative to first_row_, so a row above it gets a negative top. With first_row_
// 3, row 5 starts at y = 1 + 2 * 32 = 65.
QRect PopupList::ItemRect(int index) const {
    return QRect(1, 1 + (index - first_row_) * kItemHeight, width() - 2, kItemHeight);
}

// The 1 skips the top frame pixel. Since integer division truncates toward zero, y = 0 still maps
// to first_row_. Points outside the widget, and rows past the last item, give -1.
int PopupList::IndexAt(const QPoint& pos) const {
    if (!rect().contains(pos)) return -1;
    const int index = first_row_ + (pos.y() - 1) / kItemHeight;
    return index >= 0 && index < ItemCount() ? index : -1;
}

// An index out of range, such as Enter pressed with nothing hovered (-1), is ignored. Finish runs
// before close so that the chosen index is reported instead of the -1 that hideEvent and the
// destructor would send.
void PopupList::Choose(int index) {
    if (index < 0 || index >= ItemCount()) return;
    Finish(index);
    close();
}

// done_ makes every list report at most once. The handler is moved out of on_done_ and captured by
// value in the queued lambda. It therefore still exists after the list is deleted, and it runs
// from the event loop once the current event has returned.
void PopupList::Finish(int index) {
    if (done_) return;
    done_ = true;
    // Report after the list is gone, so the handler may open another one.
    if (on_done_) {
        ChooseFn done = std::move(on_done_);
        QTimer::singleShot(0, QGuiApplication::instance(), [done, index]() { done(index); });
    }
}

// Only the kMaxRows rows from first_row_ are painted. The hover fill goes under the current item's
// 3-pixel bar, which is inset 6 pixels top and bottom. The current item's text also takes the
// selection colour.
void PopupList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), paint::FromArgb(skin::kPanelRaised));
    painter.setFont(paint::SkinFont(kFontSize));
    for (int i = first_row_; i < ItemCount() && i < first_row_ + kMaxRows; ++i) {
        const QRect r = ItemRect(i);
        if (i == hover_) painter.fillRect(r, paint::FromArgb(skin::kPanelHover));
        if (i == current_)
            painter.fillRect(QRect(r.left(), r.top() + 6, 3, r.height() - 12),
                             paint::FromArgb(Manager::m_select_color));
        int x = r.left() + kTextPadding;
        const QPixmap& icon = paint::SkinImage(items_[size_t(i)].icon.toStdString());
        if (!icon.isNull()) {
            painter.drawPixmap(x, r.top() + (r.height() - icon.height()) / 2, icon);
            x += icon.width() + 8;
        }
        painter.setPen(paint::FromArgb(i == current_ ? Manager::m_select_color : skin::kTextMain));
        const QRect text(x, r.top(), r.right() - x - kTextPadding, r.height());
        paint::DrawBoxText(painter, text, Qt::AlignVCenter | Qt::AlignLeft, items_[size_t(i)].text, true);
    }
    painter.setPen(paint::FromArgb(skin::kAccentDark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Mouse tracking, turned on in the constructor, delivers moves without a pressed button. A point
// off the rows gives -1, which clears the highlight. The list repaints only when the hovered row
// changes.
void PopupList::mouseMoveEvent(QMouseEvent* event) {
    const int index = IndexAt(event->position().toPoint());
    if (index != hover_) {
        hover_ = index;
        update();
    }
}

// A release on a row chooses it. A release outside the widget closes the list, and hideEvent then
// reports -1. A release on the frame inside the widget does nothing.
void PopupList::mouseReleaseEvent(QMouseEvent* event) {
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0) {
        Choose(index);
    } else if (!rect().contains(event->position().toPoint())) {
        close();
    }
}

// Each wheel event moves one row, whatever the size of the delta. The first row is kept between 0
// and ItemCount() - kMaxRows. With 15 items that range is 0 to 5; with 10 or fewer it is always 0.
// The hovered item does not change.
void PopupList::wheelEvent(QWheelEvent* event) {
    const int step = event->angleDelta().y() > 0 ? -1 : 1;
    first_row_ = std::clamp(first_row_ + step, 0, std::max(0, ItemCount() - kMaxRows));
    update();
}

// Up from -1 lands on 0, because max(0, -2) is 0. Down stops at the last item. Home and End on an
// empty list give -1.
void PopupList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Up:
            hover_ = std::max(0, hover_ - 1);
            break;
        case Qt::Key_Home:
            hover_ = ItemCount() > 0 ? 0 : -1;
            break;
        case Qt::Key_End:
            hover_ = ItemCount() - 1;
            break;
        case Qt::Key_Down:
            hover_ = std::min(ItemCount() - 1, hover_ + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The repeats of the key held to open the list choose nothing.
            if (!event->isAutoRepeat()) Choose(hover_);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
    // Scrolls as little as needed to keep the hovered row on screen. For example, with hover 12
    // and first row 0, clamp(0, 3, 12) gives 3, so rows 3 to 12 show.
    if (hover_ >= 0) first_row_ = std::clamp(first_row_, hover_ - kMaxRows + 1, hover_);
    update();
}

// Any hiding, such as a click elsewhere, Escape or CloseAll, reports -1 unless a choice was
// already reported.
void PopupList::hideEvent(QHideEvent* event) {
    Finish(-1);
    QWidget::hideEvent(event);
}

}  // namespace DUI

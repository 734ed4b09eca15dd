// MouseCtrl; see mouse_ctrl.h.
#include "facette/mouse_ctrl.h"

#include <algorithm>

#include "facette/choice_keys.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// With direction 1, the dot goes at x1 and the name is aligned to the right end; any other value
// puts the dot at x2 and aligns the name left.
constexpr int kDirectionRight = 1;
constexpr int kLabelHeight = 20;  // the name sits on the line, at its outer end
constexpr int kHitBelow = 8;
constexpr int kDotRadius = 5;
// The picture is fitted into a box 200 wide, centred horizontally, with 20 pixels of margin above
// and below.
constexpr int kPictureWidth = 200;  // the mouse lies under the markers' inner ends
constexpr int kPictureMargin = 20;

}  // namespace

MouseCtrl::MouseCtrl() {
    SetFont(13);
}

void MouseCtrl::DeleteAllItems() {
    items_.clear();
    selected_ = hover_ = -1;
    UpdateControl();
}

int MouseCtrl::AddItem(const std::string& name, int key_value, int direction, int x1, int x2, int y) {
    // The ends are sorted, so AddItem(name, key, 0, 300, 100, 80) stores x1 = 100 and x2 = 300.
    items_.push_back(Item{name, key_value, direction, std::min(x1, x2), std::max(x1, x2), y});
    UpdateControl();
    return GetItemCount() - 1;
}

void MouseCtrl::SetSelectItem(int index) {
    selected_ = index >= 0 && index < GetItemCount() ? index : -1;
    UpdateControl();
}

int MouseCtrl::GetItemKeyValue(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[size_t(index)].key_value : -1;
}

std::string MouseCtrl::GetItemName(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[size_t(index)].name : std::string();
}

Rect MouseCtrl::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) return Rect{};
    const Item& item = items_[size_t(index)];
    // The hit area runs from 22 pixels above the line to 8 below it, reaching one pixel past x2.
    // The marker from 100 to 300 at y 80 gives {100, 58, 301, 88}.
    return Rect{item.x1, item.y - kLabelHeight - 2, item.x2 + 1, item.y + kHitBelow};
}

void MouseCtrl::SetMousePicture(const std::string& file) {
    mouse_picture_ = file;
    UpdateControl();
}

int MouseCtrl::ItemAt(Point pos) const {
    // Where hit areas overlap, the marker added first wins.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(pos)) return i;
    return -1;
}

void MouseCtrl::PaintMarker(QPainter& painter, int index) const {
    const Item& item = items_[size_t(index)];
    // A selected marker is drawn in the accent colour with a 2-pixel line. A hovered one uses the
    // main text colour and an idle one the dim colour, both 1 pixel wide.
    const bool lit = index == selected_ || index == hover_;
    const QColor colour = paint::FromArgb(index == selected_ ? skin::kAccent
                                          : lit              ? skin::kTextMain
                                                             : skin::kTextDim);
    painter.setPen(QPen(colour, index == selected_ ? 2 : 1));
    painter.drawLine(item.x1, item.y, item.x2, item.y);
    const int inner = item.direction == kDirectionRight ? item.x1 : item.x2;
    painter.setBrush(colour);
    painter.drawEllipse(QPoint(inner, item.y), kDotRadius, kDotRadius);
    // The brush is reset so the dot's fill does not carry over to later drawing on this painter.
    painter.setBrush(Qt::NoBrush);
    painter.setFont(MakeFont());
    const Qt::Alignment outer = item.direction == kDirectionRight ? Qt::AlignRight : Qt::AlignLeft;
    paint::DrawBoxText(painter, QRect(item.x1, item.y - kLabelHeight - 2, item.x2 - item.x1, kLabelHeight),
                       outer | Qt::AlignBottom, paint::Q(item.name));
}

void MouseCtrl::OnPaint(QPainter& painter) {
    const QRect area = paint::ToQRect(ClientRect());
    paint::DrawFrame(painter, area, paint::SkinImage(GetImage()));
    const QPixmap& mouse = paint::SkinImage(mouse_picture_);
    // A missing picture is skipped; only the frame and the markers are drawn.
    if (!mouse.isNull()) {
        const QRect room(area.center().x() - kPictureWidth / 2, kPictureMargin, kPictureWidth,
                         area.height() - 2 * kPictureMargin);
        // Scaling keeps the picture's aspect ratio and centres it in the box.
        const QSize size = mouse.size().scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2,
                                 size.width(), size.height()),
                           mouse);
    }
    // Antialiasing is switched on after the picture, so it applies to the marker lines, dots and
    // names.
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < GetItemCount(); ++i) PaintMarker(painter, i);
}

void MouseCtrl::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    // Only a left click on a marker selects it and reports.
    if (button != kMouseLeft || index < 0) return;
    SetSelectItem(index);
    Notify(kNotifyClick, index);
}

void MouseCtrl::OnMouseMove(Point pos) {
    const int index = ItemAt(pos);
    // Repaints only when the pointer moves onto a different marker or off all of them.
    if (index != hover_) {
        hover_ = index;
        UpdateControl();
    }
}

void MouseCtrl::OnMouseLeave() {
    hover_ = -1;
    UpdateControl();
}

bool MouseCtrl::OnNavKey(NavKey key) {
    // Arrow keys go through StepChoice and report kNotifyClick like a click, while SetSelectItem
    // alone stays silent.
    return StepChoice(key, selected_, GetItemCount(), [this](int next) {
        SetSelectItem(next);
        Notify(kNotifyClick, next);
    });
}

}  // namespace DUI

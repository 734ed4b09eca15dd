// MouseKeyCtrl; see mouse_key_ctrl.h.
#include "facette/mouse_key_ctrl.h"

#include <algorithm>

#include "facette/choice_keys.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Rows repeat every 52 + 6 = 58 pixels, so row 2 starts at y 116.
constexpr int kRowHeight = 52;
constexpr int kRowGap = 6;
constexpr int kTextInset = 14;
// Descriptions use a smaller face (13, weight 400) than the names (15).
constexpr int kDescriptionFont = 13;

}  // namespace

MouseKeyCtrl::MouseKeyCtrl() {
    SetFont(15);
}

void MouseKeyCtrl::DeleteAllItems() {
    items_.clear();
    selected_ = hover_ = -1;
    UpdateControl();
}

int MouseKeyCtrl::AddItem(const std::string& name, const std::string& description, int key_value) {
    items_.push_back(Item{name, description, key_value});
    UpdateControl();
    return GetItemCount() - 1;
}

void MouseKeyCtrl::SetSelectItem(int index) {
    selected_ = index >= 0 && index < GetItemCount() ? index : -1;
    UpdateControl();
}

int MouseKeyCtrl::GetItemKeyValue(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[size_t(index)].key_value : -1;
}

std::string MouseKeyCtrl::GetItemKeyName(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[size_t(index)].name : std::string();
}

std::string MouseKeyCtrl::GetItemKeyDesc(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[size_t(index)].description : std::string();
}

int MouseKeyCtrl::FindKeyValue(int key_value) const {
    // Returns the first row with the key; with duplicate keys, later rows are never found, and
    // SetItemKeyDesc changes only the first.
    for (int i = 0; i < GetItemCount(); ++i)
        if (items_[size_t(i)].key_value == key_value) return i;
    return -1;
}

bool MouseKeyCtrl::SetItemKeyDesc(int key_value, const std::string& description) {
    const int index = FindKeyValue(key_value);
    if (index < 0) return false;
    items_[size_t(index)].description = description;
    UpdateControl();
    return true;
}

// Rows are stacked from y 0 with no scrolling. A row that does not fit fully gets an empty rect,
// so it is neither drawn nor clickable.
Rect MouseKeyCtrl::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) return Rect{};
    const int top = index * (kRowHeight + kRowGap);
    // With a client height of 150, rows 0 (0 to 52) and 1 (58 to 110) fit; row 2 would end at 168
    // and is dropped.
    if (top + kRowHeight > ClientRect().Height()) return Rect{};
    return Rect{0, top, ClientRect().Width(), top + kRowHeight};
}

int MouseKeyCtrl::ItemAt(Point pos) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(pos)) return i;
    return -1;
}

void MouseKeyCtrl::OnPaint(QPainter& painter) {
    const QPixmap& image = paint::SkinImage(GetImage());
    const QMargins border(skin::kButtonBorder, skin::kButtonBorder, skin::kButtonBorder, skin::kButtonBorder);
    for (int i = 0; i < GetItemCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) continue;
        int frame = skin::kStateNormal;
        // A selected row is drawn pressed even while hovered.
        if (i == selected_)
            frame = skin::kStatePressed;
        else if (i == hover_)
            frame = skin::kStateHover;
        const QRect target = paint::ToQRect(row);
        paint::DrawNine(painter, target, image, frame, NumberOfFrames(), border);
        if (i == selected_) {
            // Draws a 4-pixel accent bar at the left edge, inset 8 pixels at top and bottom.
            painter.fillRect(QRect(target.left(), target.top() + 8, 4, target.height() - 16),
                             paint::FromArgb(skin::kAccent));
        }
        const Item& item = items_[size_t(i)];
        // The name fills the upper half and the description the lower. For a 52-pixel row, half is
        // 26: the name box starts 4 below the top and is 24 high, and the description box starts
        // at 26 and is 22 high.
        const int half = target.height() / 2;
        painter.setFont(MakeFont());
        painter.setPen(paint::FromArgb(i == selected_ ? skin::kAccent : skin::kTextMain));
        paint::DrawBoxText(
            painter,
            QRect(target.left() + kTextInset, target.top() + 4, target.width() - 2 * kTextInset, half - 2),
            Qt::AlignLeft | Qt::AlignVCenter, paint::Q(item.name));
        painter.setFont(paint::SkinFont(kDescriptionFont, 400));
        painter.setPen(paint::FromArgb(skin::kTextDim));
        paint::DrawBoxText(
            painter,
            QRect(target.left() + kTextInset, target.top() + half, target.width() - 2 * kTextInset, half - 4),
            Qt::AlignLeft | Qt::AlignVCenter, paint::Q(item.description));
    }
}

void MouseKeyCtrl::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    // Only a left click on a row selects it and reports kNotifyClick.
    if (button != kMouseLeft || index < 0) return;
    SetSelectItem(index);
    Notify(kNotifyClick, index);
}

void MouseKeyCtrl::OnMouseMove(Point pos) {
    const int index = ItemAt(pos);
    // Repaints only when the hovered row changes.
    if (index != hover_) {
        hover_ = index;
        UpdateControl();
    }
}

void MouseKeyCtrl::OnMouseLeave() {
    // Leaving the control clears the hover and always repaints.
    hover_ = -1;
    UpdateControl();
}

bool MouseKeyCtrl::OnNavKey(NavKey key) {
    // Arrow keys move the selection through StepChoice and report kNotifyClick just as a click
    // does.
    return StepChoice(key, selected_, GetItemCount(), [this](int next) {
        SetSelectItem(next);
        Notify(kNotifyClick, next);
    });
}

}  // namespace DUI

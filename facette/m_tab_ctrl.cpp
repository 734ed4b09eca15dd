// MTabCtrl and MTabLayout; see m_tab_ctrl.h.
#include "facette/m_tab_ctrl.h"

#include <algorithm>

#include "facette/m_dialog.h"
#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Offsets from a tab's left edge for its icon and for its text.
constexpr int kIconLeft = 28;
constexpr int kTextLeft = 72;

}  // namespace

MTabCtrl::MTabCtrl() {
    SetFont(16);
}

// Returns the new tab's position, not its item id. New tabs start visible.
int MTabCtrl::AddItem(const std::string& text, int item_id, const std::string& icon, int layout_id) {
    items_.push_back(Item{text, item_id, icon, layout_id, true});
    UpdateControl();
    return GetItemCount() - 1;
}

int MTabCtrl::GetItemId(int position) const {
    return position >= 0 && position < GetItemCount() ? items_[size_t(position)].item_id : -1;
}

// A linear search returning the first position with that id, or -1.
int MTabCtrl::FindItem(int item_id) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (items_[size_t(i)].item_id == item_id) return i;
    }
    return -1;
}

bool MTabCtrl::SetItemText(int position, const std::string& text) {
    if (position < 0 || position >= GetItemCount()) return false;
    items_[size_t(position)].text = text;
    UpdateControl();
    return true;
}

std::string MTabCtrl::GetItemText(int position) const {
    return position >= 0 && position < GetItemCount() ? items_[size_t(position)].text : std::string();
}

void MTabCtrl::SetItemVisible(int position, bool visible) {
    if (position < 0 || position >= GetItemCount()) return;
    items_[size_t(position)].visible = visible;
    UpdateControl();
}

bool MTabCtrl::IsItemVisible(int position) const {
    return position >= 0 && position < GetItemCount() && items_[size_t(position)].visible;
}

void MTabCtrl::SetCurSel(int position) {
    // A position out of range clears the selection to -1. No tab is then drawn as current, and
    // every container is hidden.
    current_ = position >= 0 && position < GetItemCount() ? position : -1;
    ShowLayouts();
    UpdateControl();
}

// Hides the containers of all other tabs except one that shares the current tab's container id, so
// tabs pointing at one container do not hide it. It then shows the current one. Id 0 means no
// container. Without an owner dialog, nothing changes.
void MTabCtrl::ShowLayouts() {
    MDialog* owner = GetOwner();
    if (owner == nullptr) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int layout = items_[size_t(i)].layout_id;
        if (i != current_ && layout != 0 && (current_ < 0 || layout != items_[size_t(current_)].layout_id)) {
            if (MControl* c = owner->GetControl(layout)) c->SetVisible(false);
        }
    }
    if (current_ >= 0 && items_[size_t(current_)].layout_id != 0) {
        if (MControl* c = owner->GetControl(items_[size_t(current_)].layout_id)) c->SetVisible(true);
    }
}

void MTabCtrl::SetItemSize(int width, int height) {
    item_width_ = width;
    item_height_ = height;
    UpdateControl();
}

Rect MTabCtrl::GetItemRect(int position) const {
    if (!IsItemVisible(position)) return Rect{};
    int row = 0;
    // Only visible tabs before this one take a row. For example, if tab 0 is hidden, tab 2 sits in
    // row 1, from y = 60 to 120 at the default height.
    for (int i = 0; i < position; ++i) row += items_[size_t(i)].visible ? 1 : 0;
    return Rect{0, row * item_height_, item_width_, (row + 1) * item_height_};
}

// Hidden tabs yield an empty Rect from GetItemRect. Otherwise, the first tab whose rectangle holds
// the point wins.
int MTabCtrl::PositionAt(Point pos) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).Contains(pos)) return i;
    }
    return -1;
}

void MTabCtrl::OnPaint(QPainter& painter) {
    const QPixmap& back = paint::SkinImage(GetImage());
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!items_[size_t(i)].visible) continue;
        const QRect r = paint::ToQRect(GetItemRect(i));
        // A disabled control draws every tab as disabled. Otherwise the current tab is drawn
        // pressed before hover is considered.
        int frame = skin::kStateNormal;
        if (!IsEnabled())
            frame = skin::kStateDisabled;
        else if (i == current_)
            frame = skin::kStatePressed;
        else if (i == hover_)
            frame = skin::kStateHover;
        paint::DrawFrame(painter, r, back, frame, NumberOfFrames());
        const QPixmap& icon = paint::SkinImage(items_[size_t(i)].icon);
        if (!icon.isNull()) {
            painter.save();
            // Icons are dimmed to 60% unless their tab is current or hovered.
            painter.setOpacity(i == current_ || i == hover_ ? 1.0 : 0.6);
            painter.drawPixmap(r.left() + kIconLeft, r.top() + (r.height() - icon.height()) / 2, icon);
            painter.restore();
        }
        painter.setFont(MakeFont());
        painter.setPen(paint::FromArgb(i == current_ ? skin::kTextMain : skin::kTextDim));
        paint::DrawBoxText(painter,
                           QRect(r.left() + kTextLeft, r.top(), r.width() - kTextLeft - 8, r.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, paint::Q(items_[size_t(i)].text));
    }
}

// Selection happens on a left release over a tab, and the tab's position is reported.
void MTabCtrl::OnMouseUp(Point pos, int button) {
    const int position = PositionAt(pos);
    if (button != kMouseLeft || position < 0) return;
    SetCurSel(position);
    Notify(kNotifyClick, position);
}

bool MTabCtrl::OnNavKey(NavKey key) {
    std::vector<int> shown;
    for (int i = 0; i < GetItemCount(); ++i)
        if (items_[size_t(i)].visible) shown.push_back(i);
    // Navigation works on visible positions only. With no visible tab, the key is left to others.
    if (shown.empty()) return false;
    const auto at = std::find(shown.begin(), shown.end(), current_);
    // If the current tab is hidden or nothing is selected, index is -1. An arrow key then clamps
    // to 0, the first visible tab.
    const int index = at == shown.end() ? -1 : int(at - shown.begin());
    int next = index;
    if (key == NavKey::Home) {
        next = 0;
    } else if (key == NavKey::End) {
        next = int(shown.size()) - 1;
    } else if (key == NavKey::Up || key == NavKey::Down || key == NavKey::Left || key == NavKey::Right) {
        next = std::clamp(index + NavDirection(key), 0, int(shown.size()) - 1);
    } else {
        return false;
    }
    // At either end the key is used but nothing is chosen or reported.
    if (next == index) return true;
    SetCurSel(shown[size_t(next)]);
    Notify(kNotifyClick, current_);
    return true;
}

void MTabCtrl::OnMouseMove(Point pos) {
    const int position = PositionAt(pos);
    // Repaints only when the hovered tab changes.
    if (position != hover_) {
        hover_ = position;
        UpdateControl();
    }
}

void MTabCtrl::OnMouseLeave() {
    hover_ = -1;
    UpdateControl();
}

void MTabLayout::OnPaint(QPainter& painter) {
    // Draws the skin image as a nine-part panel with a fixed border of skin::kPanelBorder.
    const int b = skin::kPanelBorder;
    paint::DrawNine(painter, paint::ToQRect(ClientRect()), paint::SkinImage(GetImage()), 0, 1,
                    QMargins(b, b, b, b));
}

}  // namespace DUI

// ReporteCtrl; see reporte_ctrl.h.
#include "facette/reporte_ctrl.h"

#include <algorithm>

#include "facette/choice_keys.h"
#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// kGap is the space between neighbouring buttons in pixels; kMinSlots is the smallest number of
// columns the row is divided into.
constexpr int kGap = 6;
constexpr int kMark = 8;  // colour mark before the text
constexpr int kMinSlots = 4;

}  // namespace

// Only the low 24 bits of the colour are kept, so anything in the top byte is dropped. The
// returned position is the new last index.
int ReporteCtrl::AddItem(const std::string& text, std::intptr_t data, ColorRef colour) {
    items_.push_back(Item{text, data, colour & 0xFFFFFFu});
    UpdateControl();
    return GetCount() - 1;
}

// Removing the items also clears the selection, so no stale index survives.
void ReporteCtrl::DeleteAllItems() {
    items_.clear();
    current_ = -1;
    UpdateControl();
}

// An out-of-range index, including -1, gives an empty string. GetTitle relies on this when nothing
// is selected.
std::string ReporteCtrl::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

// -1 is returned for any index out of range, including the -1 GetCurData passes when nothing is
// selected.
std::intptr_t ReporteCtrl::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : -1;
}

void ReporteCtrl::SetItemText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return;
    items_[size_t(index)].text = text;
    UpdateControl();
}

// An index out of range becomes -1. Nothing is reported here; only a click or a key sends
// kNotifyClick.
void ReporteCtrl::SetCurSel(int index) {
    current_ = index >= 0 && index < GetCount() ? index : -1;
    UpdateControl();
}

std::intptr_t ReporteCtrl::GetCurData() const {
    return GetItemData(current_);
}

// Items are scanned in order, so with duplicate data the lowest position wins.
bool ReporteCtrl::SelectData(std::intptr_t data) {
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[size_t(i)].data != data) continue;
        SetCurSel(i);
        return true;
    }
    return false;
}

std::string ReporteCtrl::GetTitle() const {
    return GetItemText(current_);
}

// Buttons share the width equally after the gaps are removed, never narrower than one pixel. For
// example, in a 400-pixel row with 3 items there are 4 columns, each (400 - 18) / 4 = 95 pixels
// wide, so item 1 spans 101 to 196. Every button takes the full height.
Rect ReporteCtrl::GetItemRect(int index) const {
    // Room for at least four items, so four rates do not stretch over the whole row.
    const int columns = std::max(kMinSlots, GetCount());
    const int width = std::max(1, (GetRect().Width() - (columns - 1) * kGap) / columns);
    const int left = index * (width + kGap);
    return Rect{left, 0, left + width, GetRect().Height()};
}

// Only the left button counts. A release in a gap between buttons does nothing; a hit selects the
// item before reporting it.
void ReporteCtrl::OnMouseUp(Point pos, int button) {
    if (button != kMouseLeft) return;
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetItemRect(i).Contains(pos)) continue;
        SetCurSel(i);
        Notify(kNotifyClick, i);
        return;
    }
}

// Each button has a rounded box inset by one pixel, with a 2-pixel selection-coloured border when
// selected. The colour dot and text are centred as a group. For example, a 95-pixel box with 30
// pixels of text puts the dot at (95 - (8 + 6 + 30)) / 2 = 25 from its left.
void ReporteCtrl::OnPaint(QPainter& painter) {
    painter.setFont(MakeFont());
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = items_[size_t(i)];
        const QRect box = paint::ToQRect(GetItemRect(i));
        const bool selected = i == current_;
        painter.setPen(
            QPen(paint::FromArgb(selected ? Manager::m_select_color : skin::kBorder), selected ? 2 : 1));
        painter.setBrush(paint::FromArgb(selected ? skin::kPanelHover : skin::kPanelRaised));
        painter.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 6, 6);
        const QFontMetrics metrics = painter.fontMetrics();
        const QString text = paint::Q(item.text);
        const int text_width = metrics.horizontalAdvance(text);
        const int left = box.left() + (box.width() - (kMark + 6 + text_width)) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::FromColorRef(item.colour));
        painter.drawEllipse(QRect(left, box.center().y() - kMark / 2, kMark, kMark));
        painter.setPen(
            paint::FromArgb(IsEnabled() ? (selected ? kWhite : skin::kTextDim) : skin::kTextDisabled));
        // Centred in the room right of the mark, which puts mark and text together in the middle.
        paint::DrawBoxText(painter,
                           QRect(box.left() + kMark + 6, box.top(), box.width() - kMark - 6, box.height()),
                           Qt::AlignCenter, text);
    }
}

// Whatever StepChoice picks is selected and reported exactly as a click on it would be, and its
// result is passed on as this key's result.
bool ReporteCtrl::OnNavKey(NavKey key) {
    return StepChoice(key, current_, GetCount(), [this](int next) {
        SetCurSel(next);
        Notify(kNotifyClick, next);
    });
}

}  // namespace DUI

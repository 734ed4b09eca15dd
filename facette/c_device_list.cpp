// CDeviceList; see c_device_list.h.
#include "facette/c_device_list.h"

#include <algorithm>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Fixed card size and spacing; the layout helpers fit as many of these as the control's rectangle
// holds.
constexpr int kCardWidth = 260;
constexpr int kCardHeight = 200;
constexpr int kGap = 24;
// Frame indices in the card image, used beside the skin's normal and hover states, out of the four
// frames NumberOfFrames reports.
constexpr int kCardFrameSelected = 2;
constexpr int kCardFrameOffline = 3;

}  // namespace

CDeviceList::CDeviceList() {
    SetFont(15);
    SetAlignment(kAlignCenter);
}

// Selection, hover and page are reset too, since old indices would point past the emptied list.
void CDeviceList::ClearList() {
    items_.clear();
    selected_ = hover_ = -1;
    page_ = 0;
    UpdateControl();
}

// A new device starts offline in mode 0 with no battery reading (-1) until the Set* calls fill it
// in.
void CDeviceList::AddDevice(const std::string& name, int device_type, const std::string& image) {
    items_.push_back(Device{name, device_type, image});
    UpdateControl();
}

// Returns the first device of that type, so later duplicates of a type are never reached by the
// Set* methods.
CDeviceList::Device* CDeviceList::Find(int device_type) {
    for (Device& d : items_) {
        if (d.type == device_type) return &d;
    }
    return nullptr;
}

void CDeviceList::SetAllDeviceState(int online) {
    for (Device& d : items_) d.online = online;
    UpdateControl();
}

void CDeviceList::SetDeviceState(int device_type, int mode, int online) {
    if (Device* d = Find(device_type)) {
        d->mode = mode;
        d->online = online;
        UpdateControl();
    }
}

// Stored only; PaintCard does not draw the release, so no repaint is requested.
void CDeviceList::SetDeviceVersion(int device_type, int release_number) {
    if (Device* d = Find(device_type)) d->release = release_number;
}

// Out-of-range percents are clamped. Once a level is set, battery is no longer -1 and PaintCard
// starts drawing the battery images.
void CDeviceList::SetDeviceBattery(int device_type, int percent, bool charging) {
    if (Device* d = Find(device_type)) {
        d->battery = std::clamp(percent, 0, 100);
        d->charging = charging;
        UpdateControl();
    }
}

int CDeviceList::GetOnlineDevCount() const {
    return int(std::count_if(items_.begin(), items_.end(), [](const Device& d) { return d.online != 0; }));
}

bool CDeviceList::IsDeviceOnline(int device_type) const {
    for (const Device& d : items_) {
        if (d.type == device_type) return d.online != 0;
    }
    return false;
}

// Three passes in priority order: the exact type, then the first online device, then index 0. Each
// later pass runs only while index is still -1.
void CDeviceList::SetSelectDevice(int device_type) {
    int index = -1;
    for (int i = 0; i < GetDeviceCount() && index < 0; ++i) {
        if (items_[size_t(i)].type == device_type) index = i;
    }
    for (int i = 0; i < GetDeviceCount() && index < 0; ++i) {
        if (items_[size_t(i)].online != 0) index = i;
    }
    if (index < 0 && !items_.empty()) index = 0;
    SetSelectIndex(index);
}

int CDeviceList::GetSelectDevice() const {
    return selected_ >= 0 ? items_[size_t(selected_)].type : 0;
}

// An out-of-range index clears the selection. A valid one also turns to the page holding it; for
// example, index 7 with 6 cards a page moves to page 1.
void CDeviceList::SetSelectIndex(int index) {
    selected_ = index >= 0 && index < GetDeviceCount() ? index : -1;
    if (selected_ >= 0) page_ = selected_ / CardsPerPage();
    UpdateControl();
}

void CDeviceList::SetBatteryImages(const std::string& frame, const std::string& fill) {
    battery_frame_ = frame;
    battery_fill_ = fill;
}

// One extra gap is added to the width because a row has one gap fewer than cards: 600 pixels gives
// (600+24)/(260+24) = 2. The result is never below 1.
int CDeviceList::CardsPerRow() const {
    return std::max(1, (GetRect().Width() + kGap) / (kCardWidth + kGap));
}

// Rows are computed the same way from the height, so a 450-pixel-high control holds (450+24)/224 =
// 2 rows.
int CDeviceList::CardsPerPage() const {
    const int rows = std::max(1, (GetRect().Height() + kGap) / (kCardHeight + kGap));
    return rows * CardsPerRow();
}

// Ceiling division, at least 1 so an empty list still has page 0; for example, 7 devices at 6 a
// page give 2 pages.
int CDeviceList::GetPageCount() const {
    return std::max(1, (GetDeviceCount() + CardsPerPage() - 1) / CardsPerPage());
}

// Clamped to the existing pages, so PrevPage on page 0 and NextPage on the last page change
// nothing.
void CDeviceList::SetPage(int page) {
    page_ = std::clamp(page, 0, GetPageCount() - 1);
    UpdateControl();
}

// Cards that are off the current page get an empty Rect, which OnPaint and CardAt use to skip
// them.
Rect CDeviceList::GetCardRect(int index) const {
    const int per_page = CardsPerPage();
    if (index < page_ * per_page || index >= (page_ + 1) * per_page || index >= GetDeviceCount())
        return Rect{};
    const int slot = index - page_ * per_page;
    const int per_row = CardsPerRow();
    // Cards actually on this page, which can be fewer than per_page on the last page.
    const int on_page = std::min(per_page, GetDeviceCount() - page_ * per_page);
    const int row = slot / per_row, col = slot % per_row;
    // Rows are centred, so a page with one card shows it in the middle.
    const int in_row = std::min(per_row, on_page - row * per_row);
    const int row_width = in_row * kCardWidth + (in_row - 1) * kGap;
    const int rows = (on_page + per_row - 1) / per_row;
    // Example: a 600-wide control with 2 per row whose last row holds one card gives row_width 260
    // and x = (600-260)/2 = 170 for that card.
    const int x = (GetRect().Width() - row_width) / 2 + col * (kCardWidth + kGap);
    // The block of rows is centred vertically the same way, using the row count of this page.
    const int y =
        (GetRect().Height() - (rows * kCardHeight + (rows - 1) * kGap)) / 2 + row * (kCardHeight + kGap);
    return Rect{x, y, x + kCardWidth, y + kCardHeight};
}

// Returns -1 for a point between cards or on no visible card.
int CDeviceList::CardAt(Point pos) const {
    for (int i = 0; i < GetDeviceCount(); ++i) {
        if (GetCardRect(i).Contains(pos)) return i;
    }
    return -1;
}

void CDeviceList::PaintCard(QPainter& painter, int index) const {
    const Device& d = items_[size_t(index)];
    const QRect card = paint::ToQRect(GetCardRect(index));
    // Selection outranks offline, which outranks hover, so an offline card never shows the hover
    // frame.
    int frame = skin::kStateNormal;
    if (index == selected_)
        frame = kCardFrameSelected;
    else if (d.online == 0)
        frame = kCardFrameOffline;
    else if (index == hover_)
        frame = skin::kStateHover;
    paint::DrawFrame(painter, card, paint::SkinImage(GetImage()), frame, NumberOfFrames());

    const QPixmap& picture = paint::SkinImage(d.image);
    // The save and restore keep the offline dimming on the picture only.
    painter.save();
    if (d.online == 0) painter.setOpacity(0.45);
    if (!picture.isNull()) {
        // Scaled to fit the card width less 40 pixels and 120 pixels of height, keeping its aspect
        // ratio, then centred horizontally 14 pixels below the card top.
        QSize size = picture.size().scaled(card.width() - 40, 120, Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(card.left() + (card.width() - size.width()) / 2, card.top() + 14,
                                 size.width(), size.height()),
                           picture);
    }
    painter.restore();
    painter.setFont(MakeFont());
    painter.setPen(paint::FromArgb(d.online != 0 ? skin::kTextMain : skin::kTextDim));
    paint::DrawBoxText(painter, QRect(card.left() + 10, card.top() + 136, card.width() - 20, 24),
                       Qt::AlignCenter, paint::Q(d.name));
    const QRect status(card.left() + 10, card.top() + 162, card.width() - 20, 24);
    // An offline card shows the control's title in the status line instead of the mode and
    // battery.
    if (d.online == 0) {
        painter.setFont(paint::SkinFont(13, 400));
        painter.setPen(paint::FromArgb(skin::kTextDim));
        paint::DrawBoxText(painter, status, Qt::AlignCenter, paint::Q(GetTitle()));
        return;
    }
    const QPixmap& mode = paint::SkinImage(mode_image_);
    // Mode 0 picks frame 0 of the mode image; any other mode picks frame 1.
    const QRect mode_frame = paint::FrameRect(mode, d.mode == 0 ? 0 : 1, skin::kModeFrames);
    const QPixmap& battery = paint::SkinImage(battery_frame_);
    const QPixmap& fill = paint::SkinImage(battery_fill_);
    // The mode picture plus, when a level is known, a 10-pixel gap and the battery frame; the
    // whole group is centred as one.
    const int total = mode_frame.width() + (d.battery >= 0 ? 10 + battery.width() : 0);
    int x = status.left() + (status.width() - total) / 2;
    painter.drawPixmap(QPoint(x, status.top()), mode, mode_frame);
    if (d.battery >= 0 && !battery.isNull()) {
        x += mode_frame.width() + 10;
        const int y = status.top() + (status.height() - battery.height()) / 2;
        painter.drawPixmap(x, y, battery);
        // The fill is cut to the charge from its left edge; for example, 50 percent of a 40-pixel
        // fill shows 20 pixels.
        const int shown = fill.width() * d.battery / 100;
        painter.drawPixmap(QRect(x, y, shown, fill.height()), fill, QRect(0, 0, shown, fill.height()));
    }
}

void CDeviceList::OnPaint(QPainter& painter) {
    for (int i = 0; i < GetDeviceCount(); ++i) {
        // Cards off the current page have zero width and are skipped.
        if (!GetCardRect(i).Width()) continue;
        PaintCard(painter, i);
    }
}

// A release with another button or outside every card does nothing. A click selects the card and
// then notifies with the device type, not the index.
void CDeviceList::OnMouseUp(Point pos, int button) {
    const int index = CardAt(pos);
    if (button != kMouseLeft || index < 0) return;
    SetSelectIndex(index);
    Notify(kNotifyClick, items_[size_t(index)].type);
}

void CDeviceList::OnMouseMove(Point pos) {
    const int index = CardAt(pos);
    if (index != hover_) {
        hover_ = index;
        UpdateControl();
    }
}

void CDeviceList::OnMouseLeave() {
    hover_ = -1;
    UpdateControl();
}

// Activate reports the selected card as a click. With nothing selected, the key is not consumed.
bool CDeviceList::OnNavKey(NavKey key) {
    if (key == NavKey::Activate) {
        if (selected_ < 0) return false;
        Notify(kNotifyClick, items_[size_t(selected_)].type);
        return true;
    }
    if (!IsListMove(key)) return false;
    // Left and Right step one card, Up and Down one row of cards.
    const int row = key == NavKey::Up || key == NavKey::Down ? CardsPerRow() : 1;
    const int count = GetDeviceCount();
    // Home and End go through StepIndex. Other moves are clamped to the list, so Right on the last
    // card stays there, and with no selection they land on card 0. Example: with 3 per row and
    // card 4 selected, Up gives 1.
    const int next = key == NavKey::Home || key == NavKey::End
                         ? StepIndex(selected_, count, key)
                         : std::clamp(selected_ < 0 ? 0 : selected_ + NavDirection(key) * row, 0, count - 1);
    // Nothing is selected when the list is empty, yet the key is still reported as handled.
    if (count > 0) SetSelectIndex(next);
    return true;
}

std::string CDeviceList::GetDeviceName(int index) const {
    // An out-of-range index gives an empty name.
    return index >= 0 && index < GetDeviceCount() ? items_[index].name : std::string();
}

int CDeviceList::GetDeviceType(int index) const {
    return index >= 0 && index < GetDeviceCount() ? items_[index].type : 0;
}

}  // namespace DUI

// DPISlider; see dpi_slider.h.
#include "facette/dpi_slider.h"

#include <algorithm>

#include "facette/manager.h"
#include "facette/skin_paint.h"
#include "facette/slider_keys.h"

namespace DUI {
namespace {

// The track is inset by half the thumb on each side, so at either end the 16 px thumb stays inside
// the control.
constexpr int kThumb = 16;        // thumb diameter
constexpr int kTrackHeight = 8;   // bar height
constexpr int kLabelHeight = 18;  // end labels under the bar

}  // namespace

void DPISlider::SetRange(int last_position) {
    // The range is at least 1, which keeps the divisions in XOfPos and PosOfX away from zero;
    // SetRange(0) gives 1, and the current position is clamped again to fit.
    range_ = std::max(1, last_position);
    position_ = std::clamp(position_, 0, range_);
    UpdateControl();
}

void DPISlider::SetPos(int position) {
    // Positions from code are clamped to 0 to range and are not reported.
    position_ = std::clamp(position, 0, range_);
    UpdateControl();
}

void DPISlider::SetLabels(const std::string& min_label, const std::string& max_label) {
    min_label_ = min_label;
    max_label_ = max_label;
    UpdateControl();
}

void DPISlider::SetBackImage(const std::string& file) {
    back_image_ = file;
    UpdateControl();
}

// The track is centred in the height left above the 18 px labels and is at least 1 px wide, which
// PosOfX needs as a divisor; a 200 by 50 control gives a track from x 8 to 192 and y 12 to 20.
Rect DPISlider::TrackRect() const {
    const Rect client = ClientRect();
    const int bar_area = client.Height() - kLabelHeight;
    const int top = std::max(0, (bar_area - kTrackHeight) / 2);
    return Rect{kThumb / 2, top, std::max(kThumb / 2 + 1, client.Width() - kThumb / 2), top + kTrackHeight};
}

int DPISlider::XOfPos(int position) const {
    const Rect track = TrackRect();
    // The product is computed in long long so width times position cannot overflow int; with width
    // 184, range 10 and position 5 the x is 8 + 92 = 100.
    return track.left + static_cast<int>(static_cast<long long>(track.Width()) * position / range_);
}

int DPISlider::PosOfX(int x) const {
    const Rect track = TrackRect();
    const int offset = std::clamp(x - track.left, 0, track.Width());
    // Nearest position, so a click lands where the thumb is drawn.
    return static_cast<int>((static_cast<long long>(offset) * range_ + track.Width() / 2) / track.Width());
}

// kNotifyDragging is sent only when the position really changes, so moving within one step sends
// nothing.
void DPISlider::MoveTo(int x) {
    const int position = PosOfX(x);
    if (position == position_) return;
    position_ = position;
    UpdateControl();
    Notify(kNotifyDragging, position_);
}

// A left press starts the drag and moves the thumb straight to the pressed spot.
void DPISlider::OnMouseDown(Point pos, int button) {
    if (button != kMouseLeft) return;
    dragging_ = true;
    MoveTo(pos.x);
}

void DPISlider::OnMouseMove(Point pos) {
    if (dragging_) MoveTo(pos.x);
}

// A release ends the drag and always reports kNotifyClick with the final position, even when the
// position did not change.
void DPISlider::OnMouseUp(Point pos, int button) {
    if (button != kMouseLeft || !dragging_) return;
    MoveTo(pos.x);
    dragging_ = false;
    Notify(kNotifyClick, position_);
}

void DPISlider::OnPaint(QPainter& painter) {
    const QRect client = paint::ToQRect(ClientRect());
    const QPixmap& back = paint::SkinImage(back_image_);
    if (!back.isNull()) paint::DrawNine(painter, client, back, 0, 1, QMargins(8, 8, 8, 8));
    const Rect track = TrackRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::FromArgb(skin::kPanelRaised));
    painter.drawRoundedRect(paint::ToQRect(track), kTrackHeight / 2.0, kTrackHeight / 2.0);
    const int thumb_x = XOfPos(position_);
    const QRect filled(track.left, track.top, std::max(0, thumb_x - track.left), track.Height());
    const QPixmap& bar = paint::SkinImage(GetImage());
    // Without a bar image the filled part is painted in the selection colour; with one, the image
    // is drawn only when the filled width is above zero.
    if (bar.isNull()) {
        painter.setBrush(paint::FromArgb(Manager::m_select_color));
        painter.drawRoundedRect(filled, kTrackHeight / 2.0, kTrackHeight / 2.0);
    } else if (filled.width() > 0) {
        paint::DrawFrame(painter, filled, bar);
    }
    painter.setBrush(paint::FromArgb(IsEnabled() ? kWhite : skin::kTextDisabled));
    const int middle = track.top + track.Height() / 2;
    painter.drawEllipse(QRect(thumb_x - kThumb / 2, middle - kThumb / 2, kThumb, kThumb));
    painter.setFont(MakeFont());
    painter.setPen(paint::FromArgb(skin::kTextDim));
    const QRect labels(0, client.height() - kLabelHeight, client.width(), kLabelHeight);
    paint::DrawBoxText(painter, labels, Qt::AlignLeft | Qt::AlignVCenter, paint::Q(min_label_));
    paint::DrawBoxText(painter, labels, Qt::AlignRight | Qt::AlignVCenter, paint::Q(max_label_));
}

bool DPISlider::OnNavKey(NavKey key) {
    // Key handling is handed to SliderKeys::Apply together with this slider's position, range and
    // drag flag.
    return SliderKeys::Apply(*this, key, position_, range_, dragging_);
}

}  // namespace DUI

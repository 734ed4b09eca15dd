// LightSlider; see light_slider.h.
#include "facette/light_slider.h"

#include <QPainter>
#include <algorithm>

#include "facette/manager.h"
#include "facette/skin_paint.h"
#include "facette/slider_keys.h"

namespace DUI {
namespace {

// Thumb width used when the skin image reports no width.
constexpr int kDefaultThumb = 18;
constexpr int kTrackHeight = 6;
// Diameter of the dot drawn under the track at each step.
constexpr int kStepMark = 3;

}  // namespace

void LightSlider::SetRange(int maximum) {
    // A maximum of at least 1 keeps the divisions in ThumbCentre and PositionAt away from zero.
    // The current position is then clamped into the new range.
    maximum_ = std::max(1, maximum);
    position_ = std::clamp(position_, 0, maximum_);
    UpdateControl();
}

void LightSlider::SetPos(int position) {
    position_ = std::clamp(position, 0, maximum_);
    UpdateControl();
}

int LightSlider::ThumbWidth() const {
    const Size image = GetImageSize();
    return image.cx > 0 ? image.cx : kDefaultThumb;
}

// The thumb centre travels between half and Width - half, so the thumb never leaves the control.
// Example: width 200, thumb 18, maximum 4, position 2 gives half 9, span 182, and 9 + 182*2/4 =
// 100.
int LightSlider::ThumbCentre(int position) const {
    const int half = ThumbWidth() / 2;
    const int span = std::max(0, GetRect().Width() - 2 * half);
    return half + span * std::clamp(position, 0, maximum_) / maximum_;
}

int LightSlider::PositionAt(int x) const {
    const int half = ThumbWidth() / 2;
    const int span = std::max(1, GetRect().Width() - 2 * half);
    // Nearest step: the thumb snaps halfway between two steps.
    const int step = ((x - half) * maximum_ * 2 + span) / (2 * span);
    return std::clamp(step, 0, maximum_);
}

void LightSlider::Follow(int x) {
    const int position = PositionAt(x);
    // Dragging notifies only when the step actually changes.
    if (position == position_) return;
    position_ = position;
    UpdateControl();
    Notify(kNotifyDragging, position_);
}

void LightSlider::OnMouseDown(Point pos, int button) {
    if (button != kMouseLeft) return;
    dragging_ = true;
    Follow(pos.x);
}

void LightSlider::OnMouseMove(Point pos) {
    if (dragging_) Follow(pos.x);
}

void LightSlider::OnMouseUp(Point pos, int button) {
    if (button != kMouseLeft || !dragging_) return;
    Follow(pos.x);
    dragging_ = false;
    // The release reports kNotifyClick even when the position did not change during the drag.
    Notify(kNotifyClick, position_);
}

void LightSlider::OnPaint(QPainter& painter) {
    const Rect client = ClientRect();
    const int half = ThumbWidth() / 2;
    const int middle = client.Height() / 2;
    // The track is inset by half a thumb on each side, so step 0 and the maximum sit at the
    // track's ends under the thumb centre.
    const QRectF track(half, middle - kTrackHeight / 2.0, std::max(0, client.Width() - 2 * half),
                       kTrackHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(paint::FromArgb(skin::kBorder), 1));
    painter.setBrush(paint::FromArgb(0xFF0D0F12));
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const int thumb = ThumbCentre(position_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::FromArgb(IsEnabled() ? Manager::m_select_color : skin::kTextDisabled));
    // The filled part runs from the track start to the thumb centre, drawn in the selection colour
    // while enabled.
    painter.drawRoundedRect(QRectF(track.left(), track.top(), thumb - track.left(), track.height()),
                            kTrackHeight / 2.0, kTrackHeight / 2.0);
    painter.setBrush(paint::FromArgb(skin::kTextDim));
    for (int step = 0; step <= maximum_; ++step)
        painter.drawEllipse(QPointF(ThumbCentre(step), middle + kTrackHeight + 2), kStepMark / 2.0,
                            kStepMark / 2.0);
    const QPixmap& image = paint::SkinImage(GetImage());
    const Size size = GetImageSize();
    // While dragging, the pressed frame is shown regardless of hover. When disabled, the disabled
    // frame is shown.
    const int frame = IsEnabled() ? (dragging_ ? skin::kStatePressed : StateFrame()) : skin::kStateDisabled;
    if (!image.isNull() && size.cx > 0) {
        paint::DrawFrame(painter, QRect(thumb - size.cx / 2, middle - size.cy / 2, size.cx, size.cy), image,
                         frame, NumberOfFrames());
        return;
    }
    // Fallback when there is no thumb image: a plain circle one thumb wide.
    painter.setBrush(paint::FromArgb(skin::kTextMain));
    painter.drawEllipse(QPointF(thumb, middle), half, half);
}

bool LightSlider::OnNavKey(NavKey key) {
    // Key handling goes to SliderKeys::Apply with this slider's position, maximum and drag flag.
    return SliderKeys::Apply(*this, key, position_, maximum_, dragging_);
}

}  // namespace DUI

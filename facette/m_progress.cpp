// MProgress and MProgress2; see m_progress.h.
#include "facette/m_progress.h"

#include <QLinearGradient>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// phase_ runs from 0 to 60 inclusive before it wraps, so one sweep takes 61 ticks.
constexpr int kPhaseSteps = 60;         // ticks of one sweep
constexpr double kSegmentShare = 0.25;  // lit part of the bar while running

}  // namespace

void MProgress::SetRange(int range) {
    // The range is floored at 1 so that the fill width in OnPaint never divides by zero. The
    // current position is re-clamped into the new range.
    range_ = std::max(1, range);
    position_ = std::clamp(position_, 0, range_);
    UpdateControl();
}

void MProgress::SetProgress(int position) {
    position_ = std::clamp(position, 0, range_);
    UpdateControl();
}

void MProgress::PaintTrack(QPainter& painter) const {
    const QRectF all = QRectF(paint::ToQRect(ClientRect())).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(all.height() / 2, 6);
    painter.setPen(QPen(paint::FromArgb(skin::kBorder), 1));
    painter.setBrush(paint::FromArgb(0xFF0D0F12));
    painter.drawRoundedRect(all, radius, radius);
}

void MProgress::OnPaint(QPainter& painter) {
    PaintTrack(painter);
    if (position_ <= 0) return;
    const QRectF inner = QRectF(paint::ToQRect(ClientRect())).adjusted(2, 2, -2, -2);
    // The fill width is the share position_ / range_ of the inner width. For example, an inner
    // width of 200 at position 30 of 100 gives 60.
    const QRectF fill(inner.left(), inner.top(), inner.width() * position_ / range_, inner.height());
    QLinearGradient g(fill.topLeft(), fill.topRight());
    g.setColorAt(0, paint::FromArgb(skin::kAccentDark));
    g.setColorAt(1, paint::FromArgb(Manager::m_select_color));
    const qreal radius = std::min<qreal>(inner.height() / 2, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawRoundedRect(fill, radius, radius);
}

void MProgress2::SetRun(bool on, int sweeps) {
    // A sweep count of 0 leaves the bar stopped even when on is true. A negative count never
    // reaches 0 in OnMTimer, so it runs until stopped.
    running_ = on && sweeps != 0;
    sweeps_left_ = sweeps;
    phase_ = 0;
    UpdateControl();
    AnimationChanged();
}

void MProgress2::SetProgress(int position) {
    // Restarts the sweep from the left each time the position is set.
    phase_ = 0;
    MProgress::SetProgress(position);
}

void MProgress2::OnMTimer() {
    if (!running_) return;
    if (++phase_ > kPhaseSteps) {
        phase_ = 0;
        // sweeps_left_ is counted down once per completed sweep, and only while it is positive.
        if (sweeps_left_ > 0 && --sweeps_left_ == 0) running_ = false;
    }
    UpdateControl();
}

void MProgress2::OnPaint(QPainter& painter) {
    if (!running_) {
        MProgress::OnPaint(painter);
        return;
    }
    PaintTrack(painter);
    const QRectF inner = QRectF(paint::ToQRect(ClientRect())).adjusted(2, 2, -2, -2);
    const qreal segment = inner.width() * kSegmentShare;
    // At phase 0 the segment lies just left of the bar; at phase 60 its left edge is at the right
    // end. For example, with width 200 and segment 50, phase 30 gives x = left + 75. Clipping it
    // to inner hides the parts outside.
    const qreal x = inner.left() - segment + (inner.width() + segment) * phase_ / kPhaseSteps;
    const QRectF lit = QRectF(x, inner.top(), segment, inner.height()).intersected(inner);
    QLinearGradient g(x, 0, x + segment, 0);
    QColor accent = paint::FromArgb(Manager::m_select_color);
    QColor clear = accent;
    clear.setAlpha(0);
    g.setColorAt(0, clear);
    // The segment is transparent at both ends and at full accent at 70% of its length.
    g.setColorAt(0.7, accent);
    g.setColorAt(1, clear);
    const qreal radius = std::min<qreal>(inner.height() / 2, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawRoundedRect(lit, radius, radius);
}

}  // namespace DUI

// CDeviceState and BatteryCtrl; see c_device_state.h.
#include "facette/c_device_state.h"

#include "facette/skin_paint.h"

namespace DUI {
namespace {

constexpr int kLowBattery = 20;  // percent at and below which the fill turns to the warning colour
// Diameter of the connection dot in pixels.
constexpr int kDotSize = 8;

}  // namespace

CDeviceState::CDeviceState() {
    SetFont(13);
    SetAlignment(kAlignLeft);
}

void CDeviceState::SetState(int state) {
    state_ = state;
    UpdateControl();
}

// Draws a nine-slice background with 6-pixel margins, then the dot centred vertically 10 pixels
// from the left. The dot uses the online colour when state is non-zero and the disabled colour
// otherwise. The title starts 6 pixels past the dot, at x 24, and stops 4 pixels short of the
// right edge.
void CDeviceState::OnPaint(QPainter& painter) {
    const QRect all = paint::ToQRect(ClientRect());
    const int b = 6;
    paint::DrawNine(painter, all, paint::SkinImage(GetImage()), 0, 1, QMargins(b, b, b, b));
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::FromArgb(state_ != 0 ? skin::kOnline : skin::kTextDisabled));
    painter.drawEllipse(QRectF(10, (all.height() - kDotSize) / 2.0, kDotSize, kDotSize));
    Rect text = ClientRect();
    text.left = 10 + kDotSize + 6;
    text.right -= 4;
    DrawTitle(painter, text);
}

// The frame becomes the control's own image, which OnPaint reads back through GetImage; fill and
// bolt are only stored.
void BatteryCtrl::SetImages(const std::string& frame, const std::string& fill, const std::string& bolt) {
    SetImage(frame);
    fill_ = fill;
    bolt_ = bolt;
}

void BatteryCtrl::SetBattery(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    UpdateControl();
}

void BatteryCtrl::SetCharging(bool charging) {
    charging_ = charging;
    UpdateControl();
}

// The frame is drawn at its own size and centred vertically. Without a frame image, a 44x22 box is
// still used for layout so the text position stays the same.
void BatteryCtrl::OnPaint(QPainter& painter) {
    const QPixmap& frame = paint::SkinImage(GetImage());
    const QPixmap& fill = paint::SkinImage(fill_);
    const int h = GetRect().Height();
    const QSize size = frame.isNull() ? QSize(44, 22) : frame.size();
    const QRect box(0, (h - size.height()) / 2, size.width(), size.height());
    if (!frame.isNull()) painter.drawPixmap(box.topLeft(), frame);
    // A charge of zero draws no fill.
    if (!fill.isNull() && percent_ > 0) {
        // The fill is cut to the charge from its left edge; for example, 30 percent of a 40-pixel
        // fill gives 12 pixels.
        const int shown = fill.width() * percent_ / 100;
        QPixmap part = fill.copy(0, 0, shown, fill.height());
        // SourceIn recolours only the opaque pixels of the copied part, so the skin's cached fill
        // image keeps its own colour.
        if (percent_ <= kLowBattery && !charging_) {
            // Low charge: the same shape in the warning colour.
            QPainter tint(&part);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(part.rect(), paint::FromArgb(skin::kWarning));
        }
        painter.drawPixmap(box.topLeft(), part);
    }
    // The text starts 6 pixels past the box. When charging and a bolt image exists, the bolt takes
    // that spot and pushes the text on by its width plus 4.
    int x = box.right() + 6;
    const QPixmap& bolt = paint::SkinImage(bolt_);
    if (charging_ && !bolt.isNull()) {
        painter.drawPixmap(x, (h - bolt.height()) / 2, bolt);
        x += bolt.width() + 4;
    }
    painter.setFont(paint::SkinFont(13));
    painter.setPen(paint::FromArgb(skin::kTextMain));
    paint::DrawBoxText(painter, QRect(x, 0, GetRect().Width() - x, h), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::number(percent_) + "%");
}

}  // namespace DUI

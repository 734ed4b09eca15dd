// MPalette; see m_palette.h.
#include "facette/m_palette.h"

#include <QImage>

#include "facette/skin_paint.h"

namespace DUI {

// The width and height are floored at 2 so that (w - 1) and half are never zero. Hue runs from 0
// at the left column to 1 at the right column, capped at 0.9999. In the upper half, saturation
// rises from 0 to 1 at full value, going from white to the full colour. In the lower half, value
// falls from 1 to 0 at full saturation. For example, with h = 101, half is 50: y = 25 gives
// saturation 0.5, and y = 75 gives value 0.5.
ColorRef MPalette::ColorAt(Point pos) const {
    const int w = std::max(2, GetRect().Width()), h = std::max(2, GetRect().Height());
    const int x = std::clamp(pos.x, 0, w - 1), y = std::clamp(pos.y, 0, h - 1);
    const double hue = double(x) / (w - 1);
    const double half = (h - 1) / 2.0;
    double saturation = 1.0, value = 1.0;
    if (y <= half) {
        saturation = y / half;
    } else {
        value = 1.0 - (y - half) / half;
    }
    const QColor c = QColor::fromHsvF(float(std::min(hue, 0.9999)), float(saturation), float(value));
    return paint::ToColorRef(c);
}

// This is the inverse of ColorAt. A colour with value below 1 goes into the lower half at half +
// (1 - value) * half; otherwise it goes into the upper half at saturation * half. A colour with
// value and saturation both below 1 is placed by value alone. A negative Qt hue (a grey) is raised
// to 0, the left edge. For example, with h = 101, value 0.5 gives y = 75. Both coordinates are
// rounded to the nearest pixel.
Point MPalette::PositionOf(ColorRef color) const {
    const QColor c = paint::FromColorRef(color);
    const int w = std::max(2, GetRect().Width()), h = std::max(2, GetRect().Height());
    const double half = (h - 1) / 2.0;
    const double hue = std::max(0.0f, c.hsvHueF());
    const double y = c.valueF() < 1.0 ? half + (1.0 - c.valueF()) * half : c.hsvSaturationF() * half;
    return Point{int(hue * (w - 1) + 0.5), int(y + 0.5)};
}

// Uses the same floor of 2 as ColorAt, so every clamped point is one that ColorAt maps without
// further clamping.
Point MPalette::ClampToField(Point pos) const {
    const int w = std::max(2, GetRect().Width()), h = std::max(2, GetRect().Height());
    return Point{std::clamp(pos.x, 0, w - 1), std::clamp(pos.y, 0, h - 1)};
}

void MPalette::SetSelectColor(ColorRef color) {
    // Keeps only the low 24 bits, so any high byte in the argument is dropped and GetSelectColor
    // returns it without one.
    color_ = color & 0xFFFFFFu;
    point_ = PositionOf(color_);
    UpdateControl();
}

void MPalette::OnResize() {
    // The point is recomputed from the colour for the new size. A point reached by keys along the
    // white or black edge therefore jumps to where that colour first lies.
    point_ = PositionOf(color_);
}

// The whole field is rebuilt pixel by pixel through ColorAt on every paint. The marker is a black
// 3-pixel ring under a white 1.5-pixel ring, so it shows on both light and dark parts of the
// field.
void MPalette::OnPaint(QPainter& painter) {
    const int w = GetRect().Width(), h = GetRect().Height();
    if (w <= 0 || h <= 0) return;
    QImage field(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(field.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = paint::FromColorRef(ColorAt(Point{x, y})).rgb();
    }
    painter.drawImage(0, 0, field);
    const Point at = point_;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QPointF(at.x, at.y), 6, 6);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(QPointF(at.x, at.y), 6, 6);
}

// The point and colour are stored before Notify, so a handler that calls GetSelectColor or
// GetPickPoint sees the new pick.
void MPalette::Pick(Point pos) {
    point_ = ClampToField(pos);
    const ColorRef picked = ColorAt(point_);
    color_ = picked;
    UpdateControl();
    Notify(kNotifyPaletteChanged, std::intptr_t(picked));
}

void MPalette::OnMouseDown(Point pos, int button) {
    if (button != kMouseLeft) return;
    // Marks a left press that began on this control, so OnMouseUp reports a pick end only for such
    // a press.
    picking_ = true;
    Pick(pos);
}

void MPalette::OnMouseUp(Point /*pos*/, int button) {
    if (button != kMouseLeft || !picking_) return;
    picking_ = false;
    EndPick();
}

void MPalette::EndPick() {
    if (report_pick_end_) Notify(kNotifyClick, std::intptr_t(color_));
}

bool MPalette::OnNavKey(NavKey key) {
    const int w = std::max(2, GetRect().Width()), h = std::max(2, GetRect().Height());
    // The Home/End and Page steps are a tenth of the field, at least one pixel. For example, w =
    // 200 gives 20 pixels.
    const int across = std::max(1, w / 10), down = std::max(1, h / 10);
    Point to = point_;
    switch (key) {
        case NavKey::Left:
            to.x -= 1;
            break;
        case NavKey::Right:
            to.x += 1;
            break;
        case NavKey::Up:
            to.y -= 1;
            break;
        case NavKey::Down:
            to.y += 1;
            break;
        case NavKey::Home:
            to.x -= across;
            break;
        case NavKey::End:
            to.x += across;
            break;
        case NavKey::PageUp:
            to.y -= down;
            break;
        case NavKey::PageDown:
            to.y += down;
            break;
        default:
            return false;
    }
    to = ClampToField(to);
    // At the edge, or while the mouse holds the point, the key is used and moves nothing.
    if (to == point_ || picking_) return true;
    // A key acts as a click at the new point: kNotifyPaletteChanged first, then kNotifyClick if
    // report_pick_end_ is set.
    Pick(to);
    EndPick();
    return true;
}

void MPalette::OnMouseMove(Point pos) {
    // Dragging picks on every move while pressed. Pick clamps the point, so dragging past the
    // field keeps picking the edge colour.
    if (IsPressed()) Pick(pos);
}

}  // namespace DUI

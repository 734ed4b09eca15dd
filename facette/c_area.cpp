// CArea and CRoundArea; see c_area.h.
#include "facette/c_area.h"

#include "facette/skin_paint.h"

namespace DUI {

// Turns on the fill that OnPaint draws instead of the default frame. Transparency is clamped to
// 0..255 and a negative radius becomes 0. Only the low 24 bits of the colour are kept, so any top
// byte is dropped.
void CArea::SetTransparent(int transparency, int radius, ColorRef fill) {
    has_fill_ = true;
    transparency_ = std::clamp(transparency, 0, 255);
    radius_ = std::max(0, radius);
    fill_ = fill & 0xFFFFFFu;
    UpdateControl();
}

// A skin image, when set, overrides every other setting and is drawn alone as a nine-slice with
// the panel border.
void CArea::OnPaint(QPainter& painter) {
    const QRect all = paint::ToQRect(ClientRect());
    const QPixmap& image = paint::SkinImage(GetImage());
    if (!image.isNull()) {
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, all, image, 0, 1, QMargins(b, b, b, b));
        return;
    }
    // radius_ stays -1 until SetTransparent, so unfilled areas use the class default: 0 for CArea,
    // 10 for CRoundArea.
    const int radius = radius_ >= 0 ? radius_ : DefaultRadius();
    if (has_fill_) {
        QColor color = paint::FromColorRef(fill_);
        // Transparency 0 gives alpha 255 (opaque), and 255 gives alpha 0.
        color.setAlpha(255 - transparency_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(all), radius, radius);
        return;
    }
    // Without a colour: a thin area is a separator, a larger one a quiet panel.
    if (all.width() <= 2 || all.height() <= 2) {
        painter.fillRect(all, paint::FromArgb(skin::kBorder));
        return;
    }
    painter.setPen(QPen(paint::FromArgb(skin::kBorder), 1));
    painter.setBrush(paint::FromArgb(skin::kPanelBack));
    // The half-pixel inset keeps the 1-pixel pen inside the rectangle so the outline is not
    // clipped.
    painter.drawRoundedRect(QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace DUI

// MText and MPicture; see m_text.h.
#include "facette/m_text.h"

#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {

void MText::OnPaint(QPainter& painter) {
    // A background panel is drawn only when an image is set. The title is then drawn over the
    // whole client rectangle.
    if (!GetImage().empty()) {
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, paint::ToQRect(ClientRect()), paint::SkinImage(GetImage()), 0, 1,
                        QMargins(b, b, b, b));
    }
    DrawTitle(painter, ClientRect());
}

void MPicture::OnPaint(QPainter& painter) {
    const QPixmap& image = paint::SkinImage(GetImage());
    if (image.isNull()) return;
    const QRect target = paint::ToQRect(ClientRect());
    // An image that already matches the size is drawn one to one.
    if (target.size() == image.size()) {
        painter.drawPixmap(0, 0, image);
        return;
    }
    // Model pictures scale whole and keep their proportions; panels and bands keep their corners.
    std::string file = GetImage();
    // Backslashes become slashes, so the device/ prefix matches whichever separator the skin used.
    std::replace(file.begin(), file.end(), '\\', '/');
    if (border_ < 0 && file.rfind("device/", 0) == 0) {
        // For example, a 400×300 image in a 200×200 target becomes 200×150, centred with 25 pixels
        // above and below.
        QSize size = image.size().scaled(target.size(), Qt::KeepAspectRatio);
        QRect fit(QPoint(0, 0), size);
        fit.moveCenter(target.center());
        painter.drawPixmap(fit, image);
        return;
    }
    // Any other image is stretched as nine parts, with the border set by SetBorder or else the
    // panel border.
    const int b = border_ >= 0 ? border_ : skin::kPanelBorder;
    paint::DrawNine(painter, target, image, 0, 1, QMargins(b, b, b, b));
}

}  // namespace DUI

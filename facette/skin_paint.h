// Drawing helpers of the library's own code: skin images by name (cached, missing ones give a
// null pixmap), frames of state strips, stretching with fixed borders, colour conversion.
// Window thread only. Includes Qt; not for code outside facette/.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <string>

#include "facette/facette_types.h"
#include "facette/skin_palette.h"

namespace DUI::paint {

// The image of a skin file; a null pixmap when the file is missing or unreadable.
const QPixmap& SkinImage(const std::string& file);
// Forgets cached images (a theme change, tests).
void ClearImageCache();

// One frame of a strip of `frames` equal frames side by side.
QRect FrameRect(const QPixmap& image, int frame, int frames);

// Draws a frame scaled to `target`.
void DrawFrame(QPainter& painter, const QRect& target, const QPixmap& image, int frame = 0, int frames = 1);
// Draws a frame stretched to `target`, keeping `border` pixels of each edge unscaled.
void DrawNine(QPainter& painter, const QRect& target, const QPixmap& image, int frame, int frames,
              const QMargins& border);

inline QColor FromArgb(Argb c) {
    return QColor::fromRgba(c);
}
inline QColor FromColorRef(ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline ColorRef ToColorRef(const QColor& c) {
    return ColorRefFromRgb(c.red(), c.green(), c.blue());
}
inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline Rect FromQRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Draws `text` in `box` with the painter's font and pen (Qt::TextWordWrap in `flags` wraps it).
// With `elide`, a single line that does not fit ends with an ellipsis. The whole text and its
// room go to the TextRecorder, if one is listening.
void DrawBoxText(QPainter& painter, const QRect& box, int flags, const QString& text, bool elide = false);

// The library's font at a pixel size and weight.
QFont SkinFont(int pixel_size, int weight = 600, const std::string& face = std::string());

}  // namespace DUI::paint

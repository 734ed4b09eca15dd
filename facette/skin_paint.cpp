// Drawing helpers; see skin_paint.h.
#include "facette/skin_paint.h"

#include <QFileInfo>
#include <unordered_map>

#include "base/diag_log.h"
#include "facette/manager.h"
#include "facette/text_record.h"

namespace DUI::paint {
namespace {

// Shared by SkinImage and ClearImageCache, keyed by the resolved skin path; it has no lock, so it
// belongs to the window thread.
std::unordered_map<std::string, QPixmap>& Cache() {
    static std::unordered_map<std::string, QPixmap> cache;
    return cache;
}

}  // namespace

// The returned reference stays valid until ClearImageCache, since unordered_map keeps element
// addresses across rehashing.
const QPixmap& SkinImage(const std::string& file) {
    static const QPixmap kNone;
    if (file.empty()) return kNone;
    const std::string path = Manager::SkinPath(file);
    auto found = Cache().find(path);
    if (found != Cache().end()) return found->second;
    // A failed load is cached too, as a null pixmap, so each missing path is logged once per cache
    // lifetime.
    QPixmap image;
    if (!image.load(Q(path))) {
        tarnwick::DiagLog(tarnwick::kLogError, "skin image missing: %s", path.c_str());
    }
    return Cache().emplace(path, image).first->second;
}

void ClearImageCache() {
    Cache().clear();
}

// Frame width is image.width() / frames, rounded down: a 122-pixel strip of 4 gives 30-pixel
// frames, with frame 2 at x 60. A count below 1 acts as 1, and an out-of-range frame becomes 0.
QRect FrameRect(const QPixmap& image, int frame, int frames) {
    if (frames < 1) frames = 1;
    if (frame < 0 || frame >= frames) frame = 0;
    const int w = image.width() / frames;
    return QRect(frame * w, 0, w, image.height());
}

void DrawFrame(QPainter& painter, const QRect& target, const QPixmap& image, int frame, int frames) {
    if (image.isNull() || target.isEmpty()) return;
    painter.drawPixmap(target, image, FrameRect(image, frame, frames));
}

void DrawNine(QPainter& painter, const QRect& target, const QPixmap& image, int frame, int frames,
              const QMargins& border) {
    if (image.isNull() || target.isEmpty()) return;
    const QRect src = FrameRect(image, frame, frames);
    // Borders never take more than half of either rectangle.
    auto clampx = [&](int v) { return std::min({v, src.width() / 2, target.width() / 2}); };
    auto clampy = [&](int v) { return std::min({v, src.height() / 2, target.height() / 2}); };
    // Example: border 12, a 40-pixel frame and a 20-pixel target give min(12, 20, 10) = 10,
    // leaving an empty middle column, which the loop below skips.
    const int l = clampx(border.left()), r = clampx(border.right());
    const int t = clampy(border.top()), b = clampy(border.bottom());
    // Four edges bound three bands on each axis; right() + 1 is used because QRect::right() is the
    // last pixel inside.
    const int sx[4] = {src.left(), src.left() + l, src.right() + 1 - r, src.right() + 1};
    const int sy[4] = {src.top(), src.top() + t, src.bottom() + 1 - b, src.bottom() + 1};
    const int dx[4] = {target.left(), target.left() + l, target.right() + 1 - r, target.right() + 1};
    const int dy[4] = {target.top(), target.top() + t, target.bottom() + 1 - b, target.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect s(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const QRect d(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            if (!s.isEmpty() && !d.isEmpty()) painter.drawPixmap(d, image, s);
        }
    }
}

void DrawBoxText(QPainter& painter, const QRect& box, int flags, const QString& text, bool elide) {
    const bool wraps = (flags & Qt::TextWordWrap) != 0;
    // Recorded before any elision, so the record holds the full text.
    TextRecorder::Add(DrawnText{nullptr, text, painter.font(), box, wraps});
    // Elision applies only to single lines, cut to the box width in the painter's current font.
    if (!elide || wraps) {
        painter.drawText(box, flags, text);
        return;
    }
    painter.drawText(box, flags, painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

QFont SkinFont(int pixel_size, int weight, const std::string& face) {
    // The given face, or the library's font name when none is given, comes first; installed
    // fallbacks follow in their listed order.
    QStringList families{Q(Manager::ResolveFontName(face.empty() ? Manager::GetFontName() : face))};
    for (const std::string& fallback : Manager::GetFallbackFonts())
        if (Manager::IsFontInstalled(fallback)) families.append(Q(fallback));
    QFont font;
    font.setFamilies(families);
    // Sizes of zero or below become 14 pixels.
    font.setPixelSize(pixel_size > 0 ? pixel_size : 14);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace DUI::paint

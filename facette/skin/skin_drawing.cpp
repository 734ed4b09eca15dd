// Drawing of the Facette skin images (see skin_drawing.h). Build-time only.
#include "facette/skin/skin_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "facette/skin_palette.h"

namespace DUI::skin {
namespace {

// The alpha comes from the top byte, so a value with a zero top byte draws nothing.
QColor Argb(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Keeps the colour and replaces its alpha, which runs from 0 to 255.
QColor WithAlpha(uint32_t argb, int alpha) {
    QColor c = Argb(argb);
    c.setAlpha(alpha);
    return c;
}

// Filled with transparent pixels so that whatever a drawing leaves unpainted stays see-through in
// the skin image.
QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

using FrameFn = std::function<void(QPainter&, const QRectF&, int)>;

// Draws `frames` frames of w x h side by side, each through `fn` with its state index.
QImage Strip(int w, int h, int frames, const FrameFn& fn) {
    // The strip is frames times as wide as one frame; four 80 x 30 frames make a 320 x 30 image.
    QImage image = Blank(w * frames, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < frames; ++i) {
        // save and restore keep one frame's pen, brush and other painter state from carrying over
        // into the next frame.
        p.save();
        fn(p, QRectF(i * w, 0, w, h), i);
        p.restore();
    }
    return image;
}

// The half-pixel inset puts a 1-pixel border on pixel centres inside r, so it is drawn crisp. A
// border with zero alpha draws no outline at all.
void RoundRect(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill, const QColor& border) {
    p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The gradient runs from r's top to its bottom in painter coordinates, so each frame of a strip
// gets its own full fade.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Round caps and joins soften the ends and corners of thin strokes in glyphs and ticks.
QPen GlyphPen(const QColor& c, qreal width) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The normal state, and any state not listed, uses the dim text colour.
QColor StateText(int state) {
    switch (state) {
        case kStateHover:
            return Argb(kTextMain);
        case kStatePressed:
            return Argb(kAccent);
        case kStateDisabled:
            return Argb(kTextDisabled);
        default:
            return Argb(kTextDim);
    }
}

}  // namespace

// Draws one frame per state; each state differs only in its gradient ends and border. The optional
// marker is a 3-pixel bar 5 pixels from the left edge, inset 8 pixels top and bottom, so a
// 36-pixel-high button gets a 20-pixel bar. It is in the accent colour only when pressed.
QImage ButtonStrip(int w, int h, bool with_marker) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        QColor top = Argb(kPanelRaised), bottom = Argb(kPanelBack), border = Argb(kBorder);
        if (state == kStateHover) {
            top = Argb(kPanelHover);
            border = Argb(kAccentDark);
        } else if (state == kStatePressed) {
            top = Argb(kAccentDark);
            bottom = WithAlpha(kAccentDark, 200);
            border = Argb(kAccent);
        } else if (state == kStateDisabled) {
            top = bottom = Argb(kPanelBack);
            border = WithAlpha(kBorder, 140);
        }
        RoundRect(p, r, 6, Vertical(r, top, bottom), border);
        if (with_marker) {
            const QColor mark = state == kStatePressed ? Argb(kAccent) : WithAlpha(kTextDim, 90);
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawRoundedRect(QRectF(r.left() + 5, r.top() + 8, 3, r.height() - 16), 1.5, 1.5);
        }
    });
}

// A separator and a chevron sit in the rightmost kComboArrowWidth pixels. The chevron is two
// strokes meeting at the centre of that area.
QImage ComboStrip(int w, int h) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        QColor fill = Argb(kPanelRaised), border = Argb(kBorder);
        if (state == kStateHover) border = Argb(kAccentDark);
        if (state == kStatePressed) border = Argb(kAccent);
        if (state == kStateDisabled) fill = Argb(kPanelBack);
        RoundRect(p, r, 5, fill, border);
        // The added 0.5 puts the 1-pixel separator on a pixel centre.
        const qreal x = r.right() - kComboArrowWidth;
        p.setPen(QPen(WithAlpha(kBorder, 200), 1));
        p.drawLine(QPointF(x + 0.5, r.top() + 6), QPointF(x + 0.5, r.bottom() - 6));
        const QPointF c(x + kComboArrowWidth / 2.0, r.center().y());
        const qreal s = state == kStatePressed ? -1 : 1;  // the arrow turns up while the list is open
        p.setPen(GlyphPen(state == kStateDisabled ? Argb(kTextDisabled) : Argb(kAccent), 2));
        p.drawPolyline(
            QPolygonF({c + QPointF(-5, -2.5 * s), c + QPointF(0, 2.5 * s), c + QPointF(5, -2.5 * s)}));
    });
}

// Only the border follows hover and pressed; the fill changes only when the field is disabled.
QImage EditStrip(int w, int h) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        QColor border = Argb(kBorder);
        if (state == kStateHover) border = Argb(kAccentDark);
        if (state == kStatePressed) border = Argb(kAccent);
        const QColor fill = state == kStateDisabled ? Argb(kPanelBack) : Argb(0xFF0D0F12);
        RoundRect(p, r, 4, fill, border);
    });
}

// Each row gets a 1-pixel rule along its bottom edge. The pressed frame adds a 3-pixel accent bar
// at the left.
QImage ListItemStrip(int w, int h) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        QColor fill = Argb(kPanelBack);
        if (state == kStateHover) fill = Argb(kPanelHover);
        if (state == kStatePressed) fill = WithAlpha(kAccentDark, 110);
        p.fillRect(r, fill);
        p.setPen(QPen(Argb(kBorder), 1));
        p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
        if (state == kStatePressed) p.fillRect(QRectF(r.left(), r.top(), 3, r.height()), Argb(kAccent));
    });
}

// The normal and disabled frames stay fully transparent. Hover gets a translucent fill. Pressed
// fades from the accent colour at the left to nothing at the right, with a 4-pixel bar on the left
// edge.
QImage TabItemStrip(int w, int h) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        if (state == kStateHover) p.fillRect(r, WithAlpha(kPanelHover, 180));
        if (state != kStatePressed) return;
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, WithAlpha(kAccent, 90));
        g.setColorAt(1, WithAlpha(kAccent, 0));
        p.fillRect(r, g);
        p.fillRect(QRectF(r.left(), r.top(), 4, r.height()), Argb(kAccent));
    });
}

// The frame index carries two flags: frames 0 and 1 are off and higher ones on, while odd frames
// are hovered. A round box shows "on" as a dot half the box wide. A square box is filled and gets
// a tick placed by fractions of the box width. For example, at size 18 the box is 16 wide and the
// tick runs through (3.5, 8.3), (6.7, 11.5) and (12.5, 4.8) from its corner.
QImage CheckStrip(int size, bool round) {
    return Strip(size, size, kCheckFrames, [&](QPainter& p, const QRectF& r, int frame) {
        const bool on = frame >= 2, hover = frame % 2 == 1;
        const QRectF box = r.adjusted(1, 1, -1, -1);
        const QColor border = on || hover ? Argb(kAccent) : Argb(kTextDim);
        p.setPen(QPen(border, 1.5));
        p.setBrush(on ? Argb(round ? 0xFF0D0F12 : kAccent) : Argb(0xFF0D0F12));
        if (round) {
            p.drawEllipse(box);
            if (on) {
                p.setPen(Qt::NoPen);
                p.setBrush(Argb(kAccent));
                p.drawEllipse(box.center(), box.width() * 0.25, box.height() * 0.25);
            }
            return;
        }
        p.drawRoundedRect(box, 3, 3);
        if (on) {
            p.setPen(GlyphPen(Argb(0xFF0D0F12), 2));
            const qreal s = box.width();
            p.drawPolyline(QPolygonF({box.topLeft() + QPointF(s * 0.22, s * 0.52),
                                      box.topLeft() + QPointF(s * 0.42, s * 0.72),
                                      box.topLeft() + QPointF(s * 0.78, s * 0.3)}));
        }
    });
}

// The card is inset 2 pixels so its border fits. Frame 1 changes only the border; frame 3 is a
// flat fill. Frame 2 adds a radial glow centred on the card's top edge, with a radius of 0.6 of
// its width, drawn through the same rounded shape so it stays inside the card.
QImage DeviceCardStrip(int w, int h) {
    return Strip(w, h, kCardFrames, [&](QPainter& p, const QRectF& r, int frame) {
        const QRectF box = r.adjusted(2, 2, -2, -2);
        QColor border = Argb(kBorder);
        QColor top = Argb(kPanelRaised), bottom = Argb(kPanelBack);
        if (frame == 1) border = Argb(kAccentDark);
        if (frame == 2) {
            border = Argb(kAccent);
            top = Argb(0xFF1E2D33);
        }
        if (frame == 3) top = bottom = Argb(0xFF16181C);
        RoundRect(p, box, 10, Vertical(box, top, bottom), border);
        if (frame == 2) {
            QRadialGradient glow(box.center().x(), box.top(), box.width() * 0.6);
            glow.setColorAt(0, WithAlpha(kAccent, 60));
            glow.setColorAt(1, WithAlpha(kAccent, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(box, 10, 10);
        }
    });
}

// Shapes are designed for a 24-pixel box and scaled by size / 24, so at 48 every offset doubles.
// Frame 0 is the plug. Every later frame draws the same dot under three arcs of 4, 8 and 12 units,
// each spanning 45 to 135 degrees, with Qt angles given in sixteenths of a degree.
QImage ModeStrip(int size) {
    return Strip(size, size, kModeFrames, [&](QPainter& p, const QRectF& r, int frame) {
        p.setPen(GlyphPen(Argb(kTextDim), 1.8));
        const QPointF c = r.center();
        const qreal s = size / 24.0;
        if (frame == 0) {  // cable plug
            p.drawRoundedRect(QRectF(c.x() - 5 * s, c.y() - 3 * s, 10 * s, 8 * s), 2, 2);
            p.drawLine(c + QPointF(-2.5 * s, -3 * s), c + QPointF(-2.5 * s, -7 * s));
            p.drawLine(c + QPointF(2.5 * s, -3 * s), c + QPointF(2.5 * s, -7 * s));
            p.drawLine(c + QPointF(0, 5 * s), c + QPointF(0, 9 * s));
            return;
        }
        p.setBrush(Argb(kTextDim));
        p.drawEllipse(c + QPointF(0, 6 * s), 1.5 * s, 1.5 * s);
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            const qreal rad = 4.0 * i * s;
            p.drawArc(QRectF(c.x() - rad, c.y() + 6 * s - rad, 2 * rad, 2 * rad), 45 * 16, 90 * 16);
        }
    });
}

// A square frame gives a round thumb and any other shape a rounded bar. The border is 2 pixels in
// the normal state and 3 in every other.
QImage SliderThumbStrip(int w, int h) {
    return Strip(w, h, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        const QRectF box = r.adjusted(2, 2, -2, -2);
        const QColor fill = state == kStateDisabled ? Argb(kTextDisabled) : Argb(kTextMain);
        p.setPen(
            QPen(state == kStateDisabled ? Argb(kBorder) : Argb(kAccent), state == kStateNormal ? 2 : 3));
        p.setBrush(fill);
        if (w == h) {
            p.drawEllipse(box);
        } else {
            p.drawRoundedRect(box, 3, 3);
        }
    });
}

namespace {

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& r, const QColor& c) {
    const QPointF m = r.center();
    const qreal s = r.width() / 30.0;
    auto pt = [&](qreal x, qreal y) { return m + QPointF(x * s, y * s); };
    p.setPen(GlyphPen(c, std::max(1.5, 1.8 * s)));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case Glyph::Close:
            p.drawLine(pt(-5, -5), pt(5, 5));
            p.drawLine(pt(-5, 5), pt(5, -5));
            break;
        case Glyph::Minimize:
            p.drawLine(pt(-6, 4), pt(6, 4));
            break;
        case Glyph::Maximize:
            p.drawRect(QRectF(pt(-5.5, -5.5), pt(5.5, 5.5)));
            break;
        case Glyph::Restore:
            p.drawRect(QRectF(pt(-6, -3), pt(3, 6)));
            p.drawPolyline(QPolygonF({pt(-3, -3), pt(-3, -6), pt(6, -6), pt(6, 3), pt(3, 3)}));
            break;
        case Glyph::Setting: {
            p.drawEllipse(m, 3 * s, 3 * s);
            for (int i = 0; i < 8; ++i) {
                // The eight spokes are 45 degrees apart and run from radius 5.5 to 8 units,
                // outside the 3-unit ring.
                const qreal a = i * M_PI / 4;
                p.drawLine(m + QPointF(std::cos(a), std::sin(a)) * 5.5 * s,
                           m + QPointF(std::cos(a), std::sin(a)) * 8 * s);
            }
            break;
        }
        case Glyph::Previous:
            p.drawPolyline(QPolygonF({pt(3, -7), pt(-4, 0), pt(3, 7)}));
            break;
        case Glyph::Next:
            p.drawPolyline(QPolygonF({pt(-3, -7), pt(4, 0), pt(-3, 7)}));
            break;
        case Glyph::Reset:
            // The arc starts at 100 degrees and sweeps 290, so it leaves a 70-degree opening where
            // the arrowhead is drawn.
            p.drawArc(QRectF(pt(-7, -7), pt(7, 7)), 100 * 16, 290 * 16);
            p.drawPolyline(QPolygonF({pt(-5, -9), pt(-1, -7), pt(-4, -3)}));
            break;
        case Glyph::More:
            p.setBrush(c);
            for (int i = -1; i <= 1; ++i) p.drawEllipse(pt(i * 6, 0), 1.2 * s, 1.2 * s);
            break;
        case Glyph::Help: {
            p.drawEllipse(m, 9 * s, 9 * s);
            QFont f = p.font();
            // The font is copied from the painter and its pixel size truncated. For example, a
            // 30-pixel box gives a 13-pixel question mark.
            f.setPixelSize(int(13 * s));
            f.setBold(true);
            p.setFont(f);
            p.drawText(r, Qt::AlignCenter, "?");
            break;
        }
        case Glyph::Return:
            p.drawPolyline(QPolygonF({pt(-1, -7), pt(-8, 0), pt(-1, 7)}));
            p.drawLine(pt(-8, 0), pt(8, 0));
            break;
        case Glyph::Up:
            p.drawPolyline(QPolygonF({pt(-6, 3), pt(0, -4), pt(6, 3)}));
            break;
        case Glyph::Down:
            p.drawPolyline(QPolygonF({pt(-6, -3), pt(0, 4), pt(6, -3)}));
            break;
    }
}

}  // namespace

// Hover and pressed frames get a filled circle behind the glyph. When danger_hover is set, that
// circle takes the warning colour and the glyph in those two frames switches to the main text
// colour. The pressed circle has alpha 150.
QImage GlyphStrip(Glyph glyph, int size, bool danger_hover) {
    return Strip(size, size, kStateCount, [&](QPainter& p, const QRectF& r, int state) {
        if (state == kStateHover || state == kStatePressed) {
            const uint32_t back = danger_hover ? kWarning : kPanelHover;
            p.setPen(Qt::NoPen);
            p.setBrush(state == kStatePressed ? WithAlpha(back, 150) : Argb(back));
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
        }
        QColor c = StateText(state);
        if (danger_hover && state != kStateNormal && state != kStateDisabled) c = Argb(kTextMain);
        DrawGlyph(p, glyph, r, c);
    });
}

QImage WindowBackground(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The window background is a vertical fade from top to bottom.
    p.fillRect(image.rect(), Vertical(image.rect(), Argb(0xFF171A1F), Argb(kWindowBack)));
    // A faint accent glow behind the mouse picture and thin diagonal lines give the surface depth.
    QRadialGradient glow(w * 0.68, h * 0.45, h * 0.55);
    glow.setColorAt(0, WithAlpha(kAccent, 26));
    glow.setColorAt(1, WithAlpha(kAccent, 0));
    p.fillRect(image.rect(), glow);
    // Each line rises from x on the bottom edge to (x + 0.6h, 0.4h), one every 14 pixels, drawn at
    // alpha 6. Starting at x = -h lets lines that begin left of the image still cross its
    // lower-left part.
    p.setPen(QPen(WithAlpha(0xFFFFFFFF, 6), 1));
    for (int x = -h; x < w; x += 14) p.drawLine(QPointF(x, h), QPointF(x + h * 0.6, h * 0.4));
    return image;
}

// The caption band is a vertical fade with 1-pixel border rules along its top and bottom rows.
QImage CaptionBand(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.fillRect(image.rect(), Vertical(image.rect(), Argb(0xFF1D2026), Argb(0xFF15171B)));
    p.setPen(Argb(kBorder));
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, h - 1, w, h - 1);
    return image;
}

// The fill fades from 12% lighter at the top to the plain colour. accent_top adds a 2-pixel line
// that fades out at both ends and stays between the corner radii. For example, w = 300 with radius
// 12 spans 12 to 288.
QImage Panel(int w, int h, uint32_t fill, uint32_t border, int radius, bool accent_top) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, w, h);
    RoundRect(p, r, radius, Vertical(r, Argb(fill).lighter(112), Argb(fill)), Argb(border));
    if (accent_top) {
        QLinearGradient g(0, 0, w, 0);
        g.setColorAt(0, WithAlpha(kAccent, 0));
        g.setColorAt(0.5, Argb(kAccent));
        g.setColorAt(1, WithAlpha(kAccent, 0));
        p.fillRect(QRectF(radius, 0, w - 2 * radius, 2), g);
    }
    return image;
}

QImage UpgradeBackground(int w, int h) {
    QImage image = Panel(w, h, kPanelBack, kAccentDark, 12, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The band is inset 8 pixels on each side and spans vertically from kNoticeBandTop to
    // kNoticeBandBottom.
    const QRectF band(8, kNoticeBandTop, w - 16, kNoticeBandBottom - kNoticeBandTop);
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(kNoticeBack));
    p.drawRoundedRect(band, 6, 6);
    return image;
}

// The tab column is a vertical fade with a separating line in its rightmost pixel column.
QImage TabColumn(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.fillRect(image.rect(), Vertical(image.rect(), Argb(0xFF16191D), Argb(0xFF111316)));
    p.setPen(Argb(kBorder));
    p.drawLine(w - 1, 0, w - 1, h);
    return image;
}

QImage KeyBackground(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow is centred and fades out at half the width.
    QRadialGradient g(w / 2.0, h / 2.0, w / 2.0);
    g.setColorAt(0, WithAlpha(kAccent, 30));
    g.setColorAt(1, WithAlpha(kAccent, 0));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(WithAlpha(kBorder, 120), 1, Qt::DotLine));
    // Dotted rings are spaced w / 6 apart and stay inside half the width. For example, w = 300
    // gives radii 50 and 100, but not 150.
    for (int r = w / 6; r < w / 2; r += w / 6) p.drawEllipse(QPointF(w / 2.0, h / 2.0), r, r);
    return image;
}

namespace {

// Icons use a 28-unit grid measured from the top-left corner rather than the centre, with a pen of
// 2 units.
void DrawIcon(QPainter& p, Icon icon, qreal size, const QColor& c) {
    const qreal s = size / 28.0;
    auto pt = [&](qreal x, qreal y) { return QPointF(x * s, y * s); };
    p.setPen(GlyphPen(c, 2 * s));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case Icon::Home:
            p.drawPolyline(QPolygonF({pt(4, 14), pt(14, 5), pt(24, 14)}));
            p.drawPolyline(QPolygonF({pt(7, 12), pt(7, 23), pt(21, 23), pt(21, 12)}));
            p.drawRect(QRectF(pt(12, 16), pt(16, 23)));
            break;
        case Icon::Key:  // a mouse with its buttons
            p.drawRoundedRect(QRectF(pt(8, 3), pt(20, 25)), 6 * s, 6 * s);
            p.drawLine(pt(14, 3), pt(14, 11));
            p.drawLine(pt(8, 11), pt(20, 11));
            break;
        case Icon::Dpi:
            p.drawEllipse(pt(14, 14), 9 * s, 9 * s);
            p.drawEllipse(pt(14, 14), 3 * s, 3 * s);
            p.drawLine(pt(14, 2), pt(14, 7));
            p.drawLine(pt(14, 21), pt(14, 26));
            p.drawLine(pt(2, 14), pt(7, 14));
            p.drawLine(pt(21, 14), pt(26, 14));
            break;
        case Icon::Macro:
            p.drawRoundedRect(QRectF(pt(3, 7), pt(25, 21)), 3 * s, 3 * s);
            for (int i = 0; i < 4; ++i) p.drawPoint(pt(7.5 + i * 4.3, 11.5));
            p.drawLine(pt(9, 16.5), pt(19, 16.5));
            break;
        case Icon::Light:
            p.drawEllipse(pt(14, 12), 6 * s, 6 * s);
            p.drawLine(pt(11, 21), pt(17, 21));
            p.drawLine(pt(12, 24), pt(16, 24));
            for (int i = 0; i < 5; ++i) {
                // Angles from pi to 2pi have non-positive sines, so with y pointing down the five
                // rays fan over the upper half of the bulb.
                const qreal a = M_PI + i * M_PI / 4;
                p.drawLine(pt(14 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a)),
                           pt(14 + 11 * std::cos(a), 12 + 11 * std::sin(a)));
            }
            break;
        case Icon::Settings:
            p.drawLine(pt(5, 8), pt(23, 8));
            p.drawLine(pt(5, 14), pt(23, 14));
            p.drawLine(pt(5, 20), pt(23, 20));
            // The knobs are filled with the panel colour so that each one hides the part of its
            // line it sits on.
            p.setBrush(Argb(kPanelBack));
            p.drawEllipse(pt(10, 8), 2.5 * s, 2.5 * s);
            p.drawEllipse(pt(18, 14), 2.5 * s, 2.5 * s);
            p.drawEllipse(pt(12, 20), 2.5 * s, 2.5 * s);
            break;
        case Icon::ArrowUp:
            p.drawPolyline(QPolygonF({pt(7, 17), pt(14, 10), pt(21, 17)}));
            break;
        case Icon::List:
            for (int i = 0; i < 3; ++i) {
                p.drawPoint(pt(6, 8 + i * 6));
                p.drawLine(pt(10, 8 + i * 6), pt(22, 8 + i * 6));
            }
            break;
        // The record and stop shapes are filled in the warning colour with no outline, unlike the
        // stroked icons.
        case Icon::Record:
            p.setPen(Qt::NoPen);
            p.setBrush(Argb(kWarning));
            p.drawEllipse(pt(14, 14), 8 * s, 8 * s);
            break;
        case Icon::StopRecord:
            p.setPen(Qt::NoPen);
            p.setBrush(Argb(kWarning));
            p.drawRoundedRect(QRectF(pt(7, 7), pt(21, 21)), 2 * s, 2 * s);
            break;
    }
}

}  // namespace

QImage IconImage(Icon icon, int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn from the image's origin, so the 28-unit grid spans the whole image.
    DrawIcon(p, icon, size, Argb(kTextMain));
    return image;
}

QImage BatteryFrame(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Argb(kTextDim), 1.5));
    p.setBrush(Qt::NoBrush);
    // The body leaves the rightmost 5 pixels free for the terminal nub.
    p.drawRoundedRect(QRectF(1, 1, w - 6, h - 2), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(kTextDim));
    // The nub is 3 pixels wide and covers the middle 40% of the height, from 0.3h to 0.7h.
    p.drawRoundedRect(QRectF(w - 4, h * 0.3, 3, h * 0.4), 1, 1);
    return image;
}

QImage BatteryFill(int w, int h) {
    // The fill sits inside the frame; the control shows its left part in proportion to the charge.
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill's right edge is w - 6.5, short of the frame's inner side at w - 5, so even a full
    // charge stays inside the frame.
    const QRectF inner(3.5, 3.5, w - 10, h - 7);
    QLinearGradient g(inner.topLeft(), inner.topRight());
    g.setColorAt(0, Argb(kAccentDark));
    g.setColorAt(1, Argb(kAccent));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(inner, 1.5, 1.5);
    return image;
}

QImage ChargeBolt(int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(0xFFFFC53D));
    // Every vertex is a fraction of w and h, so the bolt stretches with the image.
    p.drawPolygon(QPolygonF({QPointF(w * 0.62, 0), QPointF(w * 0.08, h * 0.58), QPointF(w * 0.48, h * 0.58),
                             QPointF(w * 0.36, h), QPointF(w * 0.92, h * 0.4), QPointF(w * 0.52, h * 0.4)}));
    return image;
}

namespace {

// The first vertex sits at 30 degrees and each next one 60 degrees further on. With y pointing
// down this puts a vertex straight above and straight below the centre.
QPainterPath Hexagon(const QPointF& c, qreal radius) {
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI / 6 + i * M_PI / 3;
        const QPointF v = c + QPointF(std::cos(a), std::sin(a)) * radius;
        i == 0 ? path.moveTo(v) : path.lineTo(v);
    }
    path.closeSubpath();
    return path;
}

void DrawEmblem(QPainter& p, const QPointF& c, qreal radius) {
    // The outer hexagon is filled with a diagonal gradient; the inner one, at 0.62 of the radius,
    // is dark.
    QLinearGradient g(c - QPointF(radius, radius), c + QPointF(radius, radius));
    g.setColorAt(0, Argb(kAccent));
    g.setColorAt(1, Argb(kAccentDark));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(Hexagon(c, radius));
    p.setBrush(Argb(0xFF101215));
    p.drawPath(Hexagon(c, radius * 0.62));
    // A stylised T cut into the hexagon.
    p.setBrush(Argb(kAccent));
    // The crossbar is 0.76r wide and 0.18r tall. The stem below it is 0.18r wide and 0.72r tall,
    // and both start 0.36r above the centre.
    p.drawRect(QRectF(c.x() - radius * 0.38, c.y() - radius * 0.36, radius * 0.76, radius * 0.18));
    p.drawRect(QRectF(c.x() - radius * 0.09, c.y() - radius * 0.36, radius * 0.18, radius * 0.72));
}

}  // namespace

QImage Logo(int w, int h, const QString& font) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The emblem fills an h x h square on the left, with a radius of h / 2 - 1 so it is not
    // clipped at the edges.
    DrawEmblem(p, QPointF(h / 2.0, h / 2.0), h / 2.0 - 1);
    QFont f(font);
    // The pixel size is 0.55h and the letter spacing is an absolute 0.08h, so the text scales with
    // the height of the image.
    f.setPixelSize(int(h * 0.55));
    f.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.08);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    // The text area starts 8 pixels right of the emblem square and is centred vertically in the
    // image.
    const QRectF text(h + 8, 0, w - h - 8, h);
    p.setPen(Argb(kTextMain));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, "TARNWICK");
    return image;
}

QImage Emblem(int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(0xFF101215));
    // The corner radius of the dark tile is 20% of the size, and the emblem inside it has a radius
    // of 0.42 of the size.
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    DrawEmblem(p, QPointF(size / 2.0, size / 2.0), size * 0.42);
    return image;
}

namespace {

// The outline of a mouse seen from above in a box of 100 x 160 units, per style:
// 0 symmetric, 1 right-handed ergonomic, 2 small and light.
QPainterPath MouseBody(int style) {
    QPainterPath path;
    // waist pulls the side control points in; lean moves the left side and the top to the right.
    // For style 1 the top point lands at x = 53 and the left side reaches x = 12 at y = 62.
    const qreal waist = style == 2 ? 8 : 4;
    const qreal lean = style == 1 ? 6 : 0;
    path.moveTo(50 + lean * 0.5, 2);
    path.cubicTo(80 + lean, 2, 92, 30, 94, 62);
    path.cubicTo(96 - waist, 96, 98, 130, 86, 150);
    path.cubicTo(76, 160, 24, 160, 14, 150);
    path.cubicTo(2, 130, 4 + waist, 96, 6 + lean, 62);
    path.cubicTo(8 + lean, 30, 20 + lean * 0.5, 2, 50 + lean * 0.5, 2);
    return path;
}

void DrawMouse(QPainter& p, const QRectF& box, int style, bool detailed) {
    p.save();
    p.translate(box.topLeft());
    // Unit coordinates and pen widths are scaled together. The callers keep the box at 100:160, so
    // the shape is not stretched.
    p.scale(box.width() / 100.0, box.height() / 160.0);
    const QPainterPath body = MouseBody(style);
    QLinearGradient shell(0, 0, 100, 160);
    shell.setColorAt(0, Argb(0xFF3A404A));
    shell.setColorAt(0.5, Argb(0xFF23272E));
    shell.setColorAt(1, Argb(0xFF15171B));
    p.setPen(QPen(Argb(0xFF4A515C), 0.8));
    p.setBrush(shell);
    p.drawPath(body);
    // Button split, wheel and the accent stripe that carries the lighting.
    p.setPen(QPen(Argb(0xFF0C0D10), 1.2));
    p.drawLine(QPointF(50, 4), QPointF(50, 52));
    p.drawPath([] {
        QPainterPath seam;
        seam.moveTo(8, 58);
        seam.cubicTo(30, 50, 70, 50, 92, 58);
        return seam;
    }());
    p.setPen(QPen(Argb(0xFF0C0D10), 0.8));
    p.setBrush(Argb(0xFF2B3038));
    p.drawRoundedRect(QRectF(45, 16, 10, 22), 5, 5);
    p.setPen(QPen(Argb(kAccent), 1.4));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(46.5, 19.0 + i * 4), QPointF(53.5, 19.0 + i * 4));
    QLinearGradient stripe(0, 100, 0, 150);
    stripe.setColorAt(0, WithAlpha(kAccent, 0));
    stripe.setColorAt(1, Argb(kAccent));
    p.setPen(Qt::NoPen);
    p.setBrush(stripe);
    p.drawRoundedRect(QRectF(47, 110, 6, 38), 3, 3);
    // The perforation has 5 rows of 6 holes, with odd rows shifted 5.5 units. Holes within 6 units
    // of the centre line are skipped. In row 0, x = 44 and 55 are dropped; in row 1, x = 49.5 is.
    if (style == 2 && detailed) {  // the light model's perforated shell
        p.setBrush(Argb(0xFF0C0D10));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 6; ++col) {
                const QPointF c(22 + col * 11 + (row % 2) * 5.5, 72 + row * 9);
                if (std::abs(c.x() - 50) > 6) p.drawPath(Hexagon(c, 3.2));
            }
    }
    if (style != 2) {  // side buttons on the thumb side
        p.setPen(QPen(Argb(0xFF0C0D10), 0.8));
        p.setBrush(Argb(0xFF30353D));
        // For style 1 the side buttons move 5 units right, following the leaned left side.
        p.drawRoundedRect(QRectF(3 + (style == 1 ? 5 : 0), 64, 5, 13), 2, 2);
        p.drawRoundedRect(QRectF(3 + (style == 1 ? 5 : 0), 80, 5, 13), 2, 2);
    }
    p.restore();
}

}  // namespace

QImage MouseCardPicture(int w, int h, int style) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The mouse takes 92% of the height, with the width from the 100:160 outline. For example, h =
    // 160 gives mh = 147.2 and mw = 92.
    const qreal mh = h * 0.92, mw = mh * 100 / 160.0;
    // The glow sits a little below the middle of the card and reaches as far as the mouse is wide.
    QRadialGradient shadow(w / 2.0, h * 0.55, mw);
    shadow.setColorAt(0, WithAlpha(kAccent, 45));
    shadow.setColorAt(1, WithAlpha(kAccent, 0));
    p.fillRect(image.rect(), shadow);
    DrawMouse(p, QRectF((w - mw) / 2, (h - mh) / 2, mw, mh), style, false);
    return image;
}

QImage MouseTopView(int w, int h, int style) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlike the card picture, the top view has no glow, uses 90% of the height and draws the
    // detailed shell.
    const qreal mh = h * 0.9, mw = mh * 100 / 160.0;
    DrawMouse(p, QRectF((w - mw) / 2, (h - mh) / 2, mw, mh), style, true);
    return image;
}

}  // namespace DUI::skin

// Drawing of the Facette skin images: one function per kind of image, all on QImage with QPainter.
// Used only by the skin generator at build time; needs a QGuiApplication (offscreen is enough).
#pragma once

#include <QImage>
#include <QString>

namespace DUI::skin {

// Multi-state strips (frames side by side, see skin_palette.h for the order).
QImage ButtonStrip(int w, int h, bool with_marker);
QImage ComboStrip(int w, int h);
QImage EditStrip(int w, int h);
QImage ListItemStrip(int w, int h);
QImage TabItemStrip(int w, int h);
QImage CheckStrip(int size, bool round);
QImage DeviceCardStrip(int w, int h);
QImage ModeStrip(int size);
QImage SliderThumbStrip(int w, int h);

// Glyph buttons: a symbol on a round hover background, four states.
enum class Glyph {
    Close,
    Minimize,
    Maximize,
    Restore,
    Setting,
    Previous,
    Next,
    Reset,
    More,
    Help,
    Return,
    Up,
    Down
};
QImage GlyphStrip(Glyph glyph, int size, bool danger_hover);

// Panels and backgrounds, drawn to be stretched with fixed borders.
QImage WindowBackground(int w, int h);
QImage CaptionBand(int w, int h);
QImage Panel(int w, int h, uint32_t fill, uint32_t border, int radius, bool accent_top);
// The firmware dialog's panel, with a light band behind its notice.
QImage UpgradeBackground(int w, int h);
QImage TabColumn(int w, int h);
QImage KeyBackground(int w, int h);

// Icons.
enum class Icon { Home, Key, Dpi, Macro, Light, Settings, ArrowUp, List, Record, StopRecord };
QImage IconImage(Icon icon, int size);
QImage BatteryFrame(int w, int h);
QImage BatteryFill(int w, int h);
QImage ChargeBolt(int w, int h);
QImage Logo(int w, int h, const QString& font);
QImage Emblem(int size);

// Mouse pictures: a small card picture and the top view the button labels are drawn on.
QImage MouseCardPicture(int w, int h, int style);
QImage MouseTopView(int w, int h, int style);

}  // namespace DUI::skin

// Text contrast of the skin: every text colour the controls and windows draw, on every
// background it is drawn on (the skin's images as built, and the plain fills), reaches 4.5:1.
// Disabled text is left out: it says that the control cannot be used.
#include <QImage>
#include <algorithm>
#include <cmath>

#include "facette/manager.h"
#include "facette/skin_palette.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

namespace skin = DUI::skin;

constexpr double kLeastContrast = 4.5;

double Linear(int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `pixel` (ARGB, possibly translucent) laid over the opaque `under`.
uint32_t Over(QRgb pixel, uint32_t under) {
    const int alpha = qAlpha(pixel);
    auto mix = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    return uint32_t(mix(qRed(pixel), (under >> 16) & 0xFF)) << 16 |
           uint32_t(mix(qGreen(pixel), (under >> 8) & 0xFF)) << 8 | uint32_t(mix(qBlue(pixel), under & 0xFF));
}

// A background: a frame of a skin image over an opaque colour, or (no image) the colour itself.
struct Background {
    const char* image;  // skin file, or nullptr
    int frame;
    int frames;
    uint32_t under;
    int top = 0;  // rows of the image the text stands on; 0 and 0: the inner part
    int bottom = 0;
    int right_cut = 0;  // columns at the right that carry no text (the combo box's arrow)
};

struct Pair {
    const char* where;
    uint32_t text;
    Background back;
};

// The lowest contrast of `text` over the inner part of the background, where text is drawn
// (the image's border, kept unscaled, carries no text).
double WorstContrast(uint32_t text, const Background& back) {
    if (back.image == nullptr) return Contrast(text, back.under);
    const QImage image(QString::fromStdString(DUI::Manager::SkinPath(back.image)));
    EXPECT_FALSE(image.isNull()) << back.image;
    if (image.isNull()) return 0;
    const int width = image.width() / back.frames;
    const int margin_x = std::min(skin::kPanelBorder, width / 4);
    const int margin_y = std::min(skin::kPanelBorder, image.height() / 4);
    const int top = back.bottom > back.top ? back.top : margin_y;
    const int bottom = back.bottom > back.top ? back.bottom : image.height() - margin_y;
    double worst = 1e9;
    for (int y = top; y < bottom; y += 2)
        for (int x = margin_x; x < width - std::max(margin_x, back.right_cut); x += 2)
            worst = std::min(worst, Contrast(text, Over(image.pixel(back.frame * width + x, y), back.under)));
    return worst;
}

constexpr uint32_t kWindow = skin::kWindowBack;
// What the tab column image is filled with at its lightest (the top).
constexpr uint32_t kTabColumnTop = 0xFF16191D;
constexpr uint32_t kSpecNotice = 0xFFC80A0A;  // the firmware dialog's notice
constexpr uint32_t kGrey = 0xFF969696;        // the about dialog's lines and the settings labels
constexpr uint32_t kAboutBack = 0xFF1A1A1A;
constexpr uint32_t kDpiUnit = 0xFFC8C8C8;

const Pair kPairs[] = {
    // Page and frame texts on the window and the page panels.
    {"text on window", skin::kTextMain, {"main_bkg.png", 0, 1, kWindow}},
    {"dim text on window", skin::kTextDim, {"main_bkg.png", 0, 1, kWindow}},
    {"text on panel", skin::kTextMain, {"img_area_bkg.png", 0, 1, kWindow}},
    {"dim text on panel", skin::kTextDim, {"img_area_bkg.png", 0, 1, kWindow}},
    {"text on content panel", skin::kTextMain, {"img_area_content.png", 0, 1, kWindow}},
    {"dim text on content panel", skin::kTextDim, {"img_area_content.png", 0, 1, kWindow}},
    {"grey labels on content panel", kGrey, {"img_area_content.png", 0, 1, kWindow}},
    {"grey labels on panel", kGrey, {"img_area_bkg.png", 0, 1, kWindow}},
    {"text on no-device panel", skin::kTextMain, {"img_area3.png", 0, 1, kWindow}},
    {"state label", skin::kTextMain, {"img_area.png", 0, 1, kWindow}},
    {"accent names on panel", skin::kAccent, {"img_area_bkg.png", 0, 1, kWindow}},
    {"accent names on content panel", skin::kAccent, {"img_area_content.png", 0, 1, kWindow}},
    {"warning on panel", skin::kWarning, {"img_area_bkg.png", 0, 1, kWindow}},
    {"warning on content panel", skin::kWarning, {"img_area_content.png", 0, 1, kWindow}},
    {"link on footer band", skin::kAccent, {"img_area_caption.png", 0, 1, kWindow}},
    {"title on caption band", skin::kTextMain, {"img_area_caption.png", 0, 1, kWindow}},
    // Tabs: the chosen one in main text, the others dim, hovered or not.
    {"tab", skin::kTextDim, {"img_tabitem_bkg.png", skin::kStateNormal, 4, kTabColumnTop}},
    {"hovered tab", skin::kTextDim, {"img_tabitem_bkg.png", skin::kStateHover, 4, kTabColumnTop}},
    {"chosen tab", skin::kTextMain, {"img_tabitem_bkg.png", skin::kStatePressed, 4, kTabColumnTop}},
    // Buttons and fields: white titles on every usable state.
    {"button", DUI::kWhite, {"img_button.png", skin::kStateNormal, 4, kWindow}},
    {"hovered button", DUI::kWhite, {"img_button.png", skin::kStateHover, 4, kWindow}},
    {"pressed button", DUI::kWhite, {"img_button.png", skin::kStatePressed, 4, kWindow}},
    {"field", DUI::kWhite, {"img_edit.png", skin::kStateNormal, 4, kWindow}},
    {"focused field", DUI::kWhite, {"img_edit.png", skin::kStatePressed, 4, kWindow}},
    {"combo box",
     skin::kTextMain,
     {"img_combobox.png", skin::kStateNormal, 4, kWindow, 0, 0, skin::kComboArrowWidth}},
    {"hovered combo box",
     skin::kTextMain,
     {"img_combobox.png", skin::kStateHover, 4, kWindow, 0, 0, skin::kComboArrowWidth}},
    {"list row", skin::kTextMain, {"img_list_bkg.png", skin::kStateNormal, 4, skin::kPanelBack}},
    {"hovered list row", skin::kTextMain, {"img_list_bkg.png", skin::kStateHover, 4, skin::kPanelBack}},
    {"chosen list row", skin::kTextMain, {"img_list_bkg.png", skin::kStatePressed, 4, skin::kPanelBack}},
    // Device cards (260 x 200): names and details in rows 136 to 186, main or dim.
    {"device card", skin::kTextDim, {"area_device.png", 0, 4, kWindow, 136, 186}},
    {"hovered device card", skin::kTextDim, {"area_device.png", 1, 4, kWindow, 136, 186}},
    {"chosen device card", skin::kTextDim, {"area_device.png", 2, 4, kWindow, 136, 186}},
    {"name on chosen device card", skin::kTextMain, {"area_device.png", 2, 4, kWindow, 136, 186}},
    {"offline device card", skin::kTextDim, {"area_device.png", 3, 4, kWindow, 136, 186}},
    // Pop-up lists and the DPI stage cards are plain fills.
    {"pop-up item", skin::kTextMain, {nullptr, 0, 1, skin::kPanelRaised}},
    {"hovered pop-up item", skin::kTextMain, {nullptr, 0, 1, skin::kPanelHover}},
    {"pop-up item in use", skin::kAccent, {nullptr, 0, 1, skin::kPanelRaised}},
    {"hovered pop-up item in use", skin::kAccent, {nullptr, 0, 1, skin::kPanelHover}},
    {"DPI stage", skin::kTextMain, {nullptr, 0, 1, skin::kPanelRaised}},
    {"slider labels", skin::kTextDim, {nullptr, 0, 1, skin::kPanelBack}},
    // Dialogs.
    {"message box", DUI::kWhite, {"bk_prompt.png", 0, 1, kWindow}},
    // The firmware dialog (391 x 130): the notice at rows 10 to 60, the status line below it.
    {"firmware notice", kSpecNotice, {"img_upgrade_bkg.png", 0, 1, kWindow, 12, 58}},
    {"firmware status", DUI::kWhite, {"img_upgrade_bkg.png", 0, 1, kWindow, 62, 80}},
    {"download status", DUI::kWhite, {"img_area_content.png", 0, 1, kWindow}},
    {"about lines", kGrey, {nullptr, 0, 1, kAboutBack}},
    {"save tip and DPI tip", skin::kAccent, {nullptr, 0, 1, kWindow}},
    {"DPI tip unit", kDpiUnit, {nullptr, 0, 1, kWindow}},
};

TEST_F(FacetteTest, EveryTextReachesTheLeastContrastOnItsBackground) {
    for (const Pair& pair : kPairs) {
        const double worst = WorstContrast(pair.text, pair.back);
        EXPECT_GE(worst, kLeastContrast) << pair.where << " (" << std::hex << pair.text << " on "
                                         << (pair.back.image ? pair.back.image : "fill") << ")";
    }
}

TEST(ContrastRule, MatchesKnownRatios) {
    EXPECT_NEAR(Contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(Contrast(0x123456, 0x123456), 1.0, 1e-9);
}

}  // namespace
}  // namespace facette_test

/*
 * Builds the about dialog: a dark background, a close button, a centred logo, two grey centred
 * lines with the version text made from the USB release number, and a footer from the text source.
 * ShowAboutDialog creates the window, centres it, runs it modally and destroys it. A click on the
 * close button ends the modal run through DoOK. When the text source is empty, every text shown is
 * empty.
 */
#include "ui/about_dlg.h"

#include <cstdio>

#include "app/text_ids.h"
#include "facette/m_text.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdClose = 30;
constexpr int kIdLogo = 32;
constexpr int kIdVersion2 = 33;
constexpr int kIdVersion = 34;
constexpr int kIdFooter = 35;
constexpr DUI::ColorRef kBackColor = 0x1A1A1A;
constexpr DUI::ColorRef kFrameColor = 0x969696;
constexpr DUI::Argb kGrey = 0xFF969696;
constexpr int kLogoWidth = 260;
constexpr int kHalfLine = 100;

// Does nothing when the control was not created or is not an MText, since dynamic_cast gives null
// in both cases.
void GreyCentred(DUI::MControl* control, const std::string& title) {
    auto* text = dynamic_cast<DUI::MText*>(control);
    if (!text) return;
    text->SetTitle(title);
    text->SetTextColor(kGrey);
    text->SetAlignment(DUI::kAlignCenter);
}

}  // namespace

std::string AboutVersionText(const std::string& label, int release_number) {
    char hex[16];
    // Keeps only the low 16 bits, so at most four hex digits fit the buffer. For example, -1
    // becomes 0xffff, giving "ffff" and so "vf.ff".
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(release_number) & 0xFFFFu);
    const std::string digits = hex;
    const std::string first = digits.substr(0, 1);
    // A single digit is used for both parts; for example, 0x5 gives "5" and "5", so "v5.5".
    const std::string last = digits.size() < 2 ? digits : digits.substr(digits.size() - 2);
    return label + ": v" + first + "." + last;
}

AboutDlg::AboutDlg(TextSource texts, int release_number)
    : texts_(std::move(texts)), release_number_(release_number) {}

AboutDlg::~AboutDlg() = default;

void AboutDlg::OnInitDialog() {
    GetPaintManager().SetBackColor(kBackColor, kFrameColor);
}

void AboutDlg::InitUI() {
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (DUI::MControl* close =
            CreateControl("CImageButton", kIdClose, DUI::Rect{w - 40, 15, w - 21, 34}, "sysbtn_close.png"))
        close->SetTooltip(texts_ ? texts_(text::kCloseTooltip) : std::string());
    // Centred horizontally: with a width of 500, the 260-wide logo spans 120 to 380.
    CreateControl("MPicture", kIdLogo, DUI::Rect{(w - kLogoWidth) / 2, 80, (w + kLogoWidth) / 2, 120},
                  "logo.png");
    const std::string version =
        AboutVersionText(texts_ ? texts_(text::kFirmwareVersionLabel) : std::string(), release_number_);
    // Both lines get the same text, stacked from 150 to 185 and from 185 to 220, each 200 wide
    // around the centre.
    GreyCentred(CreateControl("MText", kIdVersion, DUI::Rect{w / 2 - kHalfLine, 150, w / 2 + kHalfLine, 185}),
                version);
    GreyCentred(
        CreateControl("MText", kIdVersion2, DUI::Rect{w / 2 - kHalfLine, 185, w / 2 + kHalfLine, 220}),
        version);
    GreyCentred(CreateControl("MText", kIdFooter, DUI::Rect{10, h - 40, w - 10, h - 5}),
                texts_ ? texts_(text::kSupportLink) : std::string());
}

// Only a click on the close button is handled; every other message returns false.
bool AboutDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    if (id == kIdClose && code == DUI::kNotifyClick) {
        DoOK();
        return true;
    }
    return false;
}

void ShowAboutDialog(DUI::MWindow* owner, const TextSource& texts, int release_number) {
    AboutDlg about(texts, release_number);
    // If the window cannot be created, nothing is shown and nothing is destroyed.
    if (!about.Create(owner, kAboutName, DUI::kStyleDialogPopup, 0,
                      DUI::Rect{0, 0, kAboutWidth, kAboutHeight}))
        return;
    about.CenterWindow();
    about.ShowModal();
    // Runs after ShowModal returns, once the close button has ended the dialog.
    about.DestroyWindow();
}

}  // namespace tarnwick::ui

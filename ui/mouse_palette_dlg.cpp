/*
 * Runs the colour picker, which has a palette, a preview swatch, editable R, G and B fields, eight
 * preset swatches, an Apply button and a close button. color_ is the single state that every input
 * feeds: the palette, the fields and the presets each write it. ShowColour then pushes color_ to
 * the other views and to the preview. Apply ends the dialog with OK and keeps color_. The close
 * button and Escape set color_ to 0 and cancel, which is how the caller learns that nothing was
 * chosen.
 */
#include "ui/mouse_palette_dlg.h"

#include <algorithm>

#include "base/number_text.h"
#include "facette/c_area.h"
#include "facette/m_button.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_text.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdClose = 31;
constexpr int kIdPalette = 32;
constexpr int kIdPreview = 33;
constexpr int kIdFirstLabel = 34;
constexpr int kIdRed = 37;
constexpr int kIdGreen = 38;
constexpr int kIdBlue = 39;
constexpr int kIdFirstPreset = 40;
constexpr int kIdLastPreset = 47;
constexpr int kIdApply = 48;
// Row 0, 1 and 2 are the R, G and B fields. Their ids are kIdRed plus the row, and each row reads
// colour byte index row.
constexpr int kFieldRows = 3;
constexpr int kRowStep = 30;
constexpr int kPresetStep = 35;
constexpr int kPresetSize = 26;
constexpr int kByteMax = 255;
constexpr char kPresetGroup[] = "DEFAULTCOLOR";
constexpr char kApplyWord[] = "应用";
// Each preset id from kIdFirstPreset onward takes the entry at its offset, so the eight ids 40 to
// 47 use indexes 0 to 7.
constexpr DUI::ColorRef kPresets[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF,
                                      0xFF00FF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};
const char* const kFieldLabels[kFieldRows] = {"R:", "G:", "B:"};

// Index 0 is the lowest byte. For 0x00FF8040, index 0 gives 64, index 1 gives 128 and index 2
// gives 255.
int ByteOf(DUI::ColorRef color, int index) {
    return static_cast<int>((color >> (8 * index)) & 0xFFu);
}

}  // namespace

// Clamps after parsing, so a field reading 300 yields 255.
int ClampColourField(const std::string& text) {
    return std::clamp(ParseLeadingInt(text), 0, kByteMax);
}

MousePaletteDlg::MousePaletteDlg() = default;
MousePaletteDlg::~MousePaletteDlg() = default;

void MousePaletteDlg::InitUI() {
    CreateControl("CImageButton", kIdClose, DUI::Rect{}, "sysbtn_close.png");
    CreateControl("MPalette", kIdPalette, DUI::Rect{});
    CreateControl("CArea", kIdPreview, DUI::Rect{});
    for (int row = 0; row < kFieldRows; ++row) {
        if (auto* label = dynamic_cast<DUI::MText*>(CreateControl("MText", kIdFirstLabel + row, DUI::Rect{})))
            label->SetTitle(kFieldLabels[row]);
        if (auto* edit = dynamic_cast<DUI::MEdit*>(
                CreateControl("MEdit", kIdRed + row, DUI::Rect{}, "img_edit.png"))) {
            edit->SetAlignment(DUI::kAlignCenter);
            edit->SetTextColor(DUI::kWhite);
        }
    }
    // All presets share one group name and receive their colours here; UISize later gives them
    // their positions.
    for (int id = kIdFirstPreset; id <= kIdLastPreset; ++id) {
        if (auto* preset = dynamic_cast<DUI::CColorButton*>(CreateControl("CColorButton", id, DUI::Rect{}))) {
            preset->SetGroup(kPresetGroup);
            preset->SetColor(kPresets[id - kIdFirstPreset]);
        }
    }
    if (auto* apply =
            dynamic_cast<DUI::MButton*>(CreateControl("MButton", kIdApply, DUI::Rect{}, "img_button.png")))
        apply->SetTitle(kApplyWord);
    // The palette is seeded with the caller's colour first. TakePaletteColour then reads it back
    // into color_ and fills the fields, so both show whatever the palette reports for that colour.
    if (auto* palette = GetControlAs<DUI::MPalette>(kIdPalette)) palette->SetSelectColor(color_);
    TakePaletteColour();
}

void MousePaletteDlg::UISize() {
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = GetControl(id)) control->SetRect(rect);
    };
    place(kIdClose, DUI::Rect{w - 50, 15, w - 20, 45});
    place(kIdPalette, DUI::Rect{30, 60, 200, 220});
    place(kIdPreview, DUI::Rect{210, 60, 300, 110});
    for (int row = 0; row < kFieldRows; ++row) {
        const int top = 120 + row * kRowStep;
        place(kIdFirstLabel + row, DUI::Rect{210, top, 240, top + 25});
        place(kIdRed + row, DUI::Rect{240, top, 300, top + 25});
    }
    for (int id = kIdFirstPreset; id <= kIdLastPreset; ++id) {
        // The presets step 35 pixels from x 30, each 26 wide. The eighth starts at 30 + 7 * 35 =
        // 275 and ends at 301.
        const int left = 30 + (id - kIdFirstPreset) * kPresetStep;
        place(id, DUI::Rect{left, 230, left + kPresetSize, 230 + kPresetSize});
    }
    place(kIdApply, DUI::Rect{w - 120, h - 50, w - 20, h - 20});
}

void MousePaletteDlg::ShowColour(bool fields, bool palette) {
    if (fields) {
        for (int row = 0; row < kFieldRows; ++row)
            if (auto* edit = GetControlAs<DUI::MEdit>(kIdRed + row))
                edit->SetTitle(std::to_string(ByteOf(color_, row)));
    }
    if (palette)
        if (auto* field = GetControlAs<DUI::MPalette>(kIdPalette)) field->SetSelectColor(color_);
    // The preview is repainted on every call, whichever views are updated.
    if (auto* preview = GetControlAs<DUI::CArea>(kIdPreview)) preview->SetTransparent(0, 0, color_);
}

void MousePaletteDlg::TakePaletteColour() {
    if (auto* palette = GetControlAs<DUI::MPalette>(kIdPalette)) color_ = palette->GetSelectColor();
    // The palette is the source here, so only the fields are rewritten from color_.
    ShowColour(true, false);
}

void MousePaletteDlg::TakeFields(int changed_id) {
    // A field that cannot be found counts as 0 in the assembled colour.
    int bytes[kFieldRows] = {0, 0, 0};
    for (int row = 0; row < kFieldRows; ++row) {
        auto* edit = GetControlAs<DUI::MEdit>(kIdRed + row);
        if (!edit) continue;
        const std::string text = edit->GetTitle();
        bytes[row] = ClampColourField(text);
        // Only the field being edited is rewritten, and only when its text differs from the
        // clamped number. Typing 300 becomes 255 and 007 becomes 7, while the other fields keep
        // their text.
        if (kIdRed + row == changed_id && std::to_string(bytes[row]) != text)
            edit->SetTitle(std::to_string(bytes[row]));
    }
    color_ = DUI::ColorRefFromRgb(bytes[0], bytes[1], bytes[2]);
    // The fields are the source, so only the palette is moved; rewriting the fields from color_
    // would replace the text being typed.
    ShowColour(false, true);
}

bool MousePaletteDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    if (id == kIdPalette && code == DUI::kNotifyPaletteChanged) {
        TakePaletteColour();
        return true;
    }
    if (id >= kIdRed && id <= kIdBlue && code == DUI::kNotifyTextChanged) {
        TakeFields(id);
        return true;
    }
    if (code != DUI::kNotifyClick) return false;
    if (id >= kIdFirstPreset && id <= kIdLastPreset) {
        // A preset click sets the colour from the swatch and updates both the fields and the
        // palette. If the swatch is missing, the colour stays as it was but is still shown.
        if (auto* preset = GetControlAs<DUI::CColorButton>(id)) color_ = preset->GetColor();
        ShowColour(true, true);
        return true;
    }
    if (id == kIdApply) {
        DoOK();
        return true;
    }
    if (id == kIdClose) {
        // 0 is the value that tells the caller no colour was chosen.
        color_ = 0;
        DoCancel();
        return true;
    }
    return false;
}

void MousePaletteDlg::OnEscape() {
    // Escape acts only while the modal loop is running; otherwise the key is ignored.
    if (!IsModalRunning()) return;
    color_ = 0;
    DoCancel();
}

}  // namespace tarnwick::ui

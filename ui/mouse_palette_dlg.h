// MousePaletteDlg: the colour palette dialog of the DPI page. The caller sets the current
// colour, runs the dialog modally and reads the current colour back (0: none chosen).
// Window thread only (ClampColourField: any thread).
#pragma once

#include <string>

#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr char kPaletteName[] = "PaletteDlg";
inline constexpr int kPaletteWidth = 330;
inline constexpr int kPaletteHeight = 320;

// A colour field's text as a byte: text that is not a number gives 0, the rest is clamped to 0..255.
int ClampColourField(const std::string& text);

class MousePaletteDlg final : public DUI::MDialog {
  public:
    MousePaletteDlg();
    ~MousePaletteDlg() override;

    void SetCurrentColor(DUI::ColorRef color) { color_ = color; }
    DUI::ColorRef GetCurrentColor() const { return color_; }

    void InitUI() override;
    void UISize() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    // Escape is the close button: no colour (0), cancelled.
    void OnEscape() override;

  private:
    void TakePaletteColour();
    void ShowColour(bool fields, bool palette);
    void TakeFields(int changed_id);

    DUI::ColorRef color_ = 0;
};

}  // namespace tarnwick::ui

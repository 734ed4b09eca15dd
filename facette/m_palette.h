// MPalette: a colour field. Hue runs left to right; the upper half goes from white to the full
// colour, the lower half from the full colour to black. A click or drag picks the colour under the
// mouse and reports kNotifyPaletteChanged with it (COLORREF). Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class MPalette : public MControl {
  public:
    // Marks a colour as selected (it need not lie on the field); reports nothing.
    void SetSelectColor(ColorRef color);
    ColorRef GetSelectColor() const { return color_; }
    // The colour of the field at a local point (clamped into the field).
    ColorRef ColorAt(Point pos) const;

  protected:
    void OnPaint(QPainter& painter) override;
    void OnMouseDown(Point pos, int button) override;
    void OnMouseMove(Point pos) override;

  private:
    void Pick(Point pos);
    Point PositionOf(ColorRef color) const;
    ColorRef color_ = 0x0000FF;
};

}  // namespace DUI

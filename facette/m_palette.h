// MPalette: a colour field. Hue runs left to right; the upper half goes from white to the full
// colour, the lower half from the full colour to black. A click or drag picks the colour under the
// mouse and reports kNotifyPaletteChanged with it (COLORREF). A palette asked to (SetReportPickEnd)
// also reports kNotifyClick with the colour when the button is released, so an owner can apply a
// colour once instead of on every step of a drag. With the focus, the arrow keys move the picked
// point a pixel, Page Up/Page Down a tenth of the field up or down and Home/End a tenth left or
// right; each key is a click there: kNotifyPaletteChanged, then kNotifyClick when asked for.
// Window thread only.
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
    // Off by default: owners that only follow the colour see no new notification.
    void SetReportPickEnd(bool report) { report_pick_end_ = report; }
    // Where a colour lies on the field (local coordinates): a click there picks it.
    Point GetColorPoint(ColorRef color) const { return PositionOf(color); }
    // The picked point (local coordinates): where the last click or key picked, or where the
    // selected colour lies.
    Point GetPickPoint() const { return point_; }
    bool TakesFocus() const override { return true; }

  protected:
    void OnPaint(QPainter& painter) override;
    void OnMouseDown(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseUp(Point pos, int button) override;
    bool OnNavKey(NavKey key) override;
    // The point follows the field's size (the colour may be set before the field is placed).
    void OnResize() override;
    bool TakesReleaseOutside() const override { return true; }

  private:
    void Pick(Point pos);
    void EndPick();
    Point PositionOf(ColorRef color) const;
    Point ClampToField(Point pos) const;
    ColorRef color_ = 0x0000FF;
    // Kept apart from the colour: on the white and black edges many points give one colour, and
    // the keys must move on from where the user is, not from where that colour first lies.
    Point point_{};
    bool report_pick_end_ = false;
    bool picking_ = false;
};

}  // namespace DUI

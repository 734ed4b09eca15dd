// LightSlider: a horizontal slider over whole steps 0..maximum with a thumb image (four states).
// Dragging reports kNotifyDragging with the position each time it changes; releasing reports
// kNotifyClick with the final position. A click on the track jumps the thumb there. Positions
// set by the program report nothing. Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class LightSlider : public MControl {
  public:
    // At least 1; the position is clamped into the new range.
    void SetRange(int maximum);
    int GetRange() const { return maximum_; }
    void SetPos(int position);
    int GetPos() const { return position_; }
    // Local x of the centre of a position's thumb (for tests and the layout of step labels).
    int ThumbCentre(int position) const;

    bool TakesFocus() const override { return true; }

  protected:
    void OnPaint(QPainter& painter) override;
    // Arrow keys move one step, Page Up and Page Down a tenth, Home and End to the ends; each
    // key ends as a release does (kNotifyDragging, then kNotifyClick with the new position).
    bool OnNavKey(NavKey key) override;
    void OnMouseDown(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseUp(Point pos, int button) override;
    bool TakesReleaseOutside() const override { return true; }
    int NumberOfFrames() const override { return 4; }

  private:
    int PositionAt(int x) const;
    int ThumbWidth() const;
    void Follow(int x);

    int maximum_ = 4;
    int position_ = 0;
    bool dragging_ = false;
};

}  // namespace DUI

// DPISlider: the DPI page's slider. Its value is a position 0..range; the bar image
// ("img_dpi_bar.png") fills up to the thumb over the background image, with the end labels
// below. Dragging reports kNotifyDragging with each new position, the release kNotifyClick
// with the last one. Positions set by the program report nothing. Window thread only.
#pragma once

#include <string>

#include "facette/m_control.h"

namespace DUI {

class DPISlider : public MControlFont {
  public:
    // Last position (the first is 0); the position is kept within.
    void SetRange(int last_position);
    int GetRange() const { return range_; }
    void SetPos(int position);
    int GetPos() const { return position_; }
    // Labels at the two ends ("100", "26000").
    void SetLabels(const std::string& min_label, const std::string& max_label);
    const std::string& GetMinLabel() const { return min_label_; }
    const std::string& GetMaxLabel() const { return max_label_; }
    // The background image drawn under the bar.
    void SetBackImage(const std::string& file);
    // Local x of a position's thumb centre, and the position under a local x.
    int XOfPos(int position) const;
    int PosOfX(int x) const;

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

  private:
    Rect TrackRect() const;
    void MoveTo(int x);

    int range_ = 100;
    int position_ = 0;
    bool dragging_ = false;
    std::string min_label_;
    std::string max_label_;
    std::string back_image_;
};

}  // namespace DUI

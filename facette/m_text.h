// Static controls: MText (a text line or block) and MPicture (a skin image). Neither takes clicks;
// they let them through to what lies below. Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class MText : public MControlFont {
  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }
};

// Shows its image stretched to its rectangle, keeping a border unscaled when one is set.
// A missing image shows nothing.
class MPicture : public MControl {
  public:
    void SetBorder(int border) { border_ = border; }

  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }

  private:
    int border_ = -1;  // -1: chosen from the image (panels keep their corners)
};

}  // namespace DUI

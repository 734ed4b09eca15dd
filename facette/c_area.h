// Areas: CArea (a plain filled rectangle, a separator when thin) and CRoundArea (a rounded panel).
// Both can hold other controls (MDialog::CreateArea). They take no clicks. Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class CArea : public MControl {
  public:
    // Fills the area with `fill` (COLORREF); `transparency` 0 is opaque, 255 invisible; `radius`
    // rounds the corners.
    void SetTransparent(int transparency, int radius, ColorRef fill);
    bool HasFill() const { return has_fill_; }
    ColorRef GetFillColor() const { return fill_; }

  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }
    virtual int DefaultRadius() const { return 0; }

  private:
    bool has_fill_ = false;
    ColorRef fill_ = 0;
    int transparency_ = 0;
    int radius_ = -1;
};

class CRoundArea : public CArea {
  protected:
    int DefaultRadius() const override { return 10; }
};

}  // namespace DUI

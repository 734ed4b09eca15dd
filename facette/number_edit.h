// NumberEdit: an edit field that takes digits (and a leading minus) only, centred, read and set as a number.
// It reports like MEdit (26 typed, 29 committed or focus lost, 30 focus gained). Window thread only.
#pragma once

#include "facette/m_edit.h"

namespace DUI {

class NumberEdit : public MEdit {
  public:
    // The leading digits of the text; no digits give 0.
    int GetNumber() const;
    void SetNumber(int value);

  protected:
    void Init() override;
};

}  // namespace DUI

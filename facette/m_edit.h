// Edit fields. MEdit reports text typed by the user as kNotifyTextChanged, gaining the focus as
// kNotifyFocusGained, and Enter or losing the focus as kNotifyEditDone. Text set by the program
// (SetTitle) reports nothing. NumberEdit (number_edit.h) is its digits-only form. Window thread only.
#pragma once

#include <string>

#include "facette/m_control.h"

class QLineEdit;

namespace DUI {

class MEdit : public MControlFont {
  public:
    void SetTitle(const std::string& text) override;
    std::string GetTitle() const override;
    // At most `count` characters (0: no limit).
    void SetLimitText(int count);
    void SetNumberOnly(bool digits_only);
    void SetReadOnly(bool read_only);
    void SelectAll();
    void OnFocus(bool focused = true) override;
    QLineEdit* LineEdit() const { return edit_; }

  protected:
    void Init() override;
    void OnPaint(QPainter& painter) override;
    void OnResize() override;
    int NumberOfFrames() const override { return 4; }
    void OnEnabledChanged() override;

  private:
    friend class EditFocusFilter;
    void SyncStyle();
    void ApplyValidator();
    QLineEdit* edit_ = nullptr;
    int limit_ = 0;
    bool digits_only_ = false;
};

}  // namespace DUI

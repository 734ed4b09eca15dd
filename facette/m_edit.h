// Edit fields. MEdit reports text typed by the user as kNotifyTextChanged, gaining the focus as
// kNotifyFocusGained, and Enter or losing the focus as kNotifyEditDone. Text set by the program
// (SetTitle) reports nothing. NumberEdit (number_edit.h) is its digits-only form.
//
// A key field (SetKeyField) takes a key through the program's key capture instead of typing, and
// only while it is armed, so that Tab and Escape can be assigned and a keyboard user can still
// leave it. A click or the program's focus arms it, as do Enter and Space (when let go) while it
// has the focus;
// Tab and Shift+Tab only bring the focus. Arming reports kNotifyFocusGained. While armed the
// field keeps every key from the window (Tab does not move on, Escape closes nothing); the
// release of the captured key, or the focus leaving, disarms it and reports kNotifyEditDone.
// Unarmed, Tab moves on and Escape closes as anywhere else. Window thread only.
#pragma once

#include <string>

#include "facette/m_control.h"

class QEvent;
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
    bool TakesFocus() const override { return true; }

    // Which keys end an armed capture: any key, or any but Shift, Ctrl, Alt and the logo keys
    // (for fields that take modifiers from toggles of their own).
    enum class KeyFieldEnd { AnyKey, NonModifier };
    // Makes the field a key field (read-only), or a typing field again.
    void SetKeyField(bool key_field, KeyFieldEnd end = KeyFieldEnd::AnyKey);
    bool IsKeyField() const { return key_field_; }
    bool IsArmed() const { return armed_; }

  protected:
    void Init() override;
    void OnPaint(QPainter& painter) override;
    void OnResize() override;
    int NumberOfFrames() const override { return 4; }
    void OnEnabledChanged() override;

  private:
    friend class EditFocusFilter;
    void SyncStyle();
    void Arm();
    void Disarm();
    // The key field's share of the line edit's events; true when the field took the event.
    bool FilterKeyFieldEvent(QEvent* event);
    void ApplyValidator();
    QLineEdit* edit_ = nullptr;
    int limit_ = 0;
    bool digits_only_ = false;
    bool key_field_ = false;
    KeyFieldEnd key_field_end_ = KeyFieldEnd::AnyKey;
    bool armed_ = false;
    bool key_down_while_armed_ = false;
    bool arm_on_focus_ = false;  // OnFocus(true) waits for the focus to arrive
    int arming_key_ = 0;         // Enter or Space pressed on the unarmed field (Qt key)
};

}  // namespace DUI

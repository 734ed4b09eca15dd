// DPIControl: the DPI page's stage control. It shows up to seven stages side by side, each a
// card with its colour bar and DPI value; the selected card holds an edit field for its value.
// Notifications: kNotifyClick (a card was chosen; value: stage), kNotifyFocusGained (the edit
// field got the focus, which chooses its stage too), kNotifyItemMenu (a colour bar was clicked,
// or the colour asked for by key; value: stage) and kNotifyEditDone (Enter or focus loss in the edit field).
// Values set by the program report nothing. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "facette/m_control.h"

class QLineEdit;

namespace DUI {

class DPIControl : public MControlFont {
  public:
    inline static constexpr int kMaxItems = 7;

    // Appends a stage; returns its index, or -1 when the control is full.
    int AddItem(int dpi, ColorRef colour);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // Stage values and colours are kept for all seven stages, shown or not.
    void SetDPIValue(int index, int dpi);
    int GetDPIValue(int index) const;
    void SetDPIColorValue(int index, ColorRef colour);
    ColorRef GetDPIColorValue(int index) const;
    // Selects a shown stage (or none with -1) without reporting it.
    void SetSelectItem(int index);
    int GetSelectItem() const { return selected_; }
    // The edit field's text and its setting.
    std::string GetEditText() const;
    void SetEditText(const std::string& text);
    // Gives the edit field the focus, or takes it away.
    void OnFocus(bool focused = true) override;
    bool EditHasFocus() const;
    // Local rectangles of a card and of its colour bar (for drawing and for tests).
    Rect GetItemRect(int index) const;
    Rect GetColorRect(int index) const;
    QLineEdit* LineEdit() const { return edit_; }
    bool TakesFocus() const override { return true; }

  protected:
    // Left and Right choose the neighbouring stage as a click would; Enter or Space moves into
    // the value field (Enter there confirms, Escape comes back to the stages); the menu key or
    // Shift+F10 asks for the selected stage's colour, as a click on its colour bar.
    bool OnNavKey(NavKey key) override;
    void Init() override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnResize() override;

  private:
    friend class DpiEditFilter;
    struct Stage {
        int dpi = 0;
        ColorRef colour = 0;
    };
    void PlaceEdit();
    void ShowSelectedValue();
    // Asks for a shown stage's colour as a click on its colour bar does (kNotifyItemMenu).
    bool AskColour(int index);

    std::vector<int> items_;  // shown stages, by stage index
    Stage stages_[kMaxItems];
    int selected_ = -1;
    QLineEdit* edit_ = nullptr;
};

}  // namespace DUI

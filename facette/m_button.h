// Buttons. Each reports a click to its owner as kNotifyClick; buttons with a check state report
// the new state as the value. Radio and colour buttons form groups by name within one dialog:
// checking one unchecks the others. Window thread only.
#pragma once

#include <string>

#include "facette/m_control.h"

namespace DUI {

// A push button: four-state image stretched with fixed borders, centred title.
class MButton : public MControlFont {
  public:
    MButton();
    // A label drawn left of the button face, `width` pixels wide (0: none).
    void SetLabel(const std::string& text, int width);
    const std::string& GetLabel() const { return label_; }
    bool TakesFocus() const override { return true; }

  protected:
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    // Enter and Space click the button.
    bool OnNavKey(NavKey key) override;
    int NumberOfFrames() const override { return 4; }
    virtual void OnClicked() { Notify(kNotifyClick, 0); }
    // Whether the face is drawn pressed without the mouse on it (checked buttons).
    virtual bool ShowsChecked() const { return false; }
    Rect FaceRect() const;

  private:
    std::string label_;
    int label_width_ = 0;
};

// A button that marks the choice in use (SetCheck) without toggling on clicks.
class MButton2 : public MButton {
  public:
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

  protected:
    bool ShowsChecked() const override { return checked_; }

  private:
    bool checked_ = false;
};

// A toggle: each click flips its state.
class MButton3 : public MButton {
  public:
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

  protected:
    void OnClicked() override;
    bool ShowsChecked() const override { return checked_; }

  private:
    bool checked_ = false;
};

// An image-only button (four states side by side).
class CImageButton : public MControl {
  public:
    bool TakesFocus() const override { return true; }

  protected:
    void OnMouseUp(Point pos, int button) override;
    bool OnNavKey(NavKey key) override;
    int NumberOfFrames() const override { return 4; }
};

// A text link in the accent colour, underlined under the mouse.
class CTextButton : public MControlFont {
  public:
    CTextButton();
    bool TakesFocus() const override { return true; }

  protected:
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    bool OnNavKey(NavKey key) override;
};

// A button with an icon before its title.
class CIconButton : public MButton {
  public:
    void SetIcon(const std::string& file);
    const std::string& GetIcon() const { return icon_; }

  protected:
    void OnPaint(QPainter& painter) override;

  private:
    std::string icon_;
};

// Check box: box image (off, off hovered, on, on hovered) at the left, title beside it.
class CCheckButton : public MControlFont {
  public:
    virtual void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }
    bool TakesFocus() const override { return true; }

  protected:
    void Init() override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    bool OnNavKey(NavKey key) override;
    int NumberOfFrames() const override { return 4; }
    virtual void OnClicked();
    virtual const char* DefaultImage() const { return "btn_checkbox.png"; }

  private:
    bool checked_ = false;
};

// Radio button: checking it unchecks the other radio buttons of its group.
class CRadioButton : public CCheckButton {
  public:
    void SetGroup(const std::string& group) { group_ = group; }
    const std::string& GetGroup() const { return group_; }
    void SetCheck(bool checked) override;

  protected:
    void OnClicked() override;
    // Arrow keys choose the previous or next button of the group, as a click on it would.
    bool OnNavKey(NavKey key) override;
    const char* DefaultImage() const override { return "btn_radiobox.png"; }

  private:
    std::string group_;
};

// A colour swatch (COLORREF). Checking it unchecks the other colour buttons of its group;
// a click checks it and reports its colour as the value.
class CColorButton : public MControl {
  public:
    void SetColor(ColorRef color);
    ColorRef GetColor() const { return color_; }
    void SetGroup(const std::string& group) { group_ = group; }
    const std::string& GetGroup() const { return group_; }
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }
    bool TakesFocus() const override { return true; }

  protected:
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    // Enter and Space choose the colour; arrow keys move to the neighbours of the group.
    bool OnNavKey(NavKey key) override;

  private:
    void Choose();
    ColorRef color_ = 0;
    std::string group_;
    bool checked_ = false;
};

}  // namespace DUI

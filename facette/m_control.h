// MControl, the base of every control, and MControlFont, the base of controls that show text.
// Controls belong to the dialog that created them (MDialog::CreateControl) and live on the window
// thread. A control may be an area holding other controls (MDialog::CreateArea): hiding the area
// hides them, their rectangles stay in window coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facette/facette_types.h"
#include "facette/nav_key.h"
#include "facette/skin_palette.h"

class QPainter;
class QWidget;
class QFont;

namespace DUI {

class MDialog;
class ControlWidget;

class MControl {
  public:
    MControl();
    virtual ~MControl();
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    int GetId() const { return id_; }
    const std::string& GetClassName() const { return class_name_; }
    MDialog* GetOwner() const { return owner_; }
    MControl* GetArea() const { return area_; }
    const std::vector<MControl*>& GetMembers() const { return members_; }

    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    // Visible and inside visible areas: what the user can see.
    bool IsShown() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    void SetRect(const Rect& rect);
    const Rect& GetRect() const { return rect_; }
    void SetTooltip(const std::string& text);
    const std::string& GetTooltip() const { return tooltip_; }
    // The name screen readers give the control when its own text, tooltip or label does not
    // name it (image-only buttons, a text that shows a value). Empty: the usual name.
    void SetAccessibleName(const std::string& name);
    const std::string& GetAccessibleName() const { return accessible_name_; }
    // Gives the keyboard focus to the control (true) or takes it away (false).
    virtual void OnFocus(bool focused = true);
    bool HasFocus() const;
    // Whether Tab stops at the control (when shown and enabled): the controls that act on keys.
    virtual bool TakesFocus() const { return false; }
    // Redraws the control; `relayout` also re-applies its rectangle.
    void UpdateControl(int repaint = 1, int relayout = 0);

    // The control's image, a file in the skin folder (or an absolute path). A missing image
    // leaves the control empty at its size.
    void SetImage(const std::string& file);
    const std::string& GetImage() const { return image_; }
    // Size of one frame of the image, or 0 x 0 when it is missing.
    Size GetImageSize() const;

    // Joins the owner's animation timer (MDialog::SetMTimer); OnMTimer runs on each tick.
    void AddMTimer();
    void RemoveMTimer();
    bool InMTimer() const { return in_mtimer_; }
    virtual void OnMTimer() {}
    // Whether the control has something to animate now; the owner's timer runs only then.
    virtual bool IsAnimating() const { return true; }

    // The widget that shows the control (for the library and its tests).
    QWidget* Widget() const;

  protected:
    // Called once the control has its owner, id, widget and image.
    virtual void Init() {}
    virtual void OnPaint(QPainter& painter);
    virtual void OnMouseDown(Point /*pos*/, int /*button*/) {}
    virtual void OnMouseUp(Point /*pos*/, int /*button*/) {}
    virtual void OnMouseMove(Point /*pos*/) {}
    virtual void OnMouseDoubleClick(Point pos, int button) { OnMouseDown(pos, button); }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnResize() {}
    virtual void OnEnabledChanged() {}
    // A key pressed while the control has the focus; true when the control used it. Keys it
    // leaves go on to the window (Escape closes a dialog there).
    virtual bool OnNavKey(NavKey /*key*/) { return false; }
    // Whether the skin's focus mark is drawn around the control while it has the focus.
    virtual bool ShowsFocusMark() const { return true; }
    // Controls that only show something let clicks through to what lies below.
    virtual bool IsInteractive() const { return true; }
    // Controls that follow a drag (sliders, the palette) also see a release outside themselves.
    virtual bool TakesReleaseOutside() const { return false; }
    virtual int NumberOfFrames() const { return 1; }

    // Tells the owner that what the control animates changed (its timer may start or stop).
    void AnimationChanged();
    // Sends a notification to the owner's OnMessage.
    void Notify(int code, std::intptr_t value = 0);
    // Frame of a four-state image for the current mouse state.
    int StateFrame() const;
    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }
    // Local rectangle of the control (0, 0, width, height).
    Rect ClientRect() const { return Rect{0, 0, rect_.Width(), rect_.Height()}; }

  private:
    friend class MDialog;
    friend class ControlWidget;
    friend class SliderKeys;  // reports a slider's key steps as the slider's own notes
    void Attach(MDialog* owner, MControl* area, int id, const std::string& class_name, QWidget* parent);
    void ApplyVisibility();
    void DetachMember(MControl* member);
    // Lets go of the widget and the owner (the window is going away).
    void DetachWidget();

    MDialog* owner_ = nullptr;
    MControl* area_ = nullptr;
    std::vector<MControl*> members_;
    int id_ = 0;
    std::string class_name_;
    std::string image_;
    std::string tooltip_;
    std::string accessible_name_;
    Rect rect_;
    bool visible_ = true;
    bool enabled_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    bool in_mtimer_ = false;
    ControlWidget* widget_ = nullptr;
};

// Controls that show a title.
class MControlFont : public MControl {
  public:
    virtual void SetTitle(const std::string& text);
    virtual std::string GetTitle() const { return title_; }
    // Pixel height of the text.
    void SetFont(int size, bool bold = false);
    void SetFontName(const std::string& face);
    // Weight 100 to 900 (400 normal, 600 semibold).
    void SetFontWidth(int weight);
    void SetAlignment(int align);
    void SetVAlignment(int valign);
    void SetMultiLine(bool multi_line);
    void SetTextColor(Argb color);
    Argb GetTextColor() const { return text_color_; }
    int GetFontSize() const { return font_size_; }
    // Width in pixels of `text` in the control's font (layouts that follow the language).
    int TextWidth(const std::string& text) const;

  protected:
    QFont MakeFont() const;
    // Draws the title in `area` (local coordinates) with the control's font, colour and alignment.
    void DrawTitle(QPainter& painter, const Rect& area, Argb color) const;
    void DrawTitle(QPainter& painter, const Rect& area) const {
        DrawTitle(painter, area, CurrentTextColor());
    }
    Argb CurrentTextColor() const;
    int Alignment() const { return align_; }

  private:
    std::string title_;
    std::string font_face_;
    int font_size_ = 14;
    int weight_ = 600;
    int align_ = kAlignLeft;
    int valign_ = kVAlignCenter;
    bool multi_line_ = false;
    Argb text_color_ = skin::kTextMain;
};

}  // namespace DUI

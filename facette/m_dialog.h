// MDialog: the base of every window of the program. Create() builds the window, InitUI creates
// the controls, UISize lays them out (again on every resize), OnInitDialog runs last. Controls are
// made by class name, found again by id, and report to OnMessage. ShowModal runs a nested loop
// until DoOK, DoCancel or a close request ends it. Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "facette/m_control.h"
#include "facette/m_window.h"

class QEventLoop;
class QPainter;

namespace DUI {

class MDialog;

// Background colours of a dialog without a background image.
class PaintManager {
  public:
    // `back` fills the window, `frame` draws its one-pixel border (both COLORREF).
    void SetBackColor(ColorRef back, ColorRef frame);
    bool HasBackColor() const { return has_back_; }
    ColorRef GetBackColor() const { return back_; }
    ColorRef GetFrameColor() const { return frame_; }

  private:
    bool has_back_ = false;
    ColorRef back_ = 0;
    ColorRef frame_ = 0;
};

class MDialog : public MWindow {
  public:
    MDialog();
    ~MDialog() override;

    // Runs the window modally; returns the result of DoOK (kIdOk), DoCancel (kIdCancel), EndModal,
    // or kIdCancel for a close request. Returns 0 at once when the window does not exist.
    int ShowModal();
    void DoOK() { EndModal(kIdOk); }
    void DoCancel() { EndModal(kIdCancel); }
    void EndModal(int result);
    bool IsModalRunning() const { return modal_loop_ != nullptr; }

    // Creates a control of a registered class (control_factory.h). Returns nullptr for an unknown
    // class name. `visible` and `enabled` give its first state.
    MControl* CreateControl(const std::string& class_name, int id, const Rect& rect,
                            const std::string& image = std::string(), bool visible = true,
                            bool enabled = true);
    // The same, as a member of `area` (a container such as MTabLayout or CArea).
    MControl* CreateArea(MControl* area, const std::string& class_name, int id, const Rect& rect,
                         const std::string& image = std::string(), bool visible = true, bool enabled = true);
    // The first control with this id, or nullptr.
    MControl* GetControl(int id) const;
    template <typename T>
    T* GetControlAs(int id) const {
        return dynamic_cast<T*>(GetControl(id));
    }
    const std::vector<std::unique_ptr<MControl>>& GetControls() const { return controls_; }
    // Sends a control notification to OnMessage (controls call this).
    bool SendNotify(MControl* control, int code, std::intptr_t value);

    // Background: a skin image stretched over the window. Mode 0 scales it whole; mode 1 keeps
    // `border` pixels of each edge unscaled (rounded corners stay round).
    void LoadBKImage(const std::string& file);
    void SetBackMode(int mode, int border);
    // A layered window is transparent where its background image is.
    void SetLayeredWindow(bool layered);
    PaintManager& GetPaintManager() { return paint_manager_; }
    // The animation timer: controls that joined it (MControl::AddMTimer) tick every `period_ms`.
    // It runs only while the window is shown and one of them is shown and animating, so an idle
    // window never wakes for it; it starts again by itself when that changes.
    void SetMTimer(int period_ms);
    void KillMTimer();
    bool IsMTimerRunning() const;
    // Starts or stops the animation timer for what is shown now (controls call it on changes).
    void UpdateMTimer();

    // Handlers.
    virtual void OnInitDialog() {}
    virtual void InitUI() {}
    virtual void UISize() {}
    // A control notification: id, code (facette_types.h), value. Returns true when handled.
    virtual bool OnMessage(int /*id*/, int /*code*/, std::intptr_t /*value*/) { return false; }
    void OnCreate() override;
    void OnSize(int width, int height) override;
    void OnShownChanged(bool shown) override;
    // Ends a modal run with kIdCancel, then closes the window (CloseDialog).
    void OnClose() override;
    // Escape ends a modal run with kIdCancel, as the close request does.
    void OnEscape() override;

    // Drawing of the background (WindowWidget calls it).
    void PaintBackground(QPainter& painter);

  protected:
    void OnDestroying() override;

  private:
    friend class ControlWidget;
    MControl* MakeControl(MControl* area, const std::string& class_name, int id, const Rect& rect,
                          const std::string& image, bool visible, bool enabled);
    void TickMTimer();

    std::vector<std::unique_ptr<MControl>> controls_;
    std::string back_image_;
    int back_mode_ = 0;
    int back_border_ = 0;
    PaintManager paint_manager_;
    QEventLoop* modal_loop_ = nullptr;
    int modal_result_ = 0;
    bool end_requested_ = false;
    int mtimer_period_ = 0;  // 0: no animation timer wanted
};

}  // namespace DUI

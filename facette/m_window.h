// MWindow: a frameless top-level window of the skin library, moved by its title band. It owns its
// timers and receives raw messages (OnWindowMessage), posted from any thread through the ordered
// channel of window_thread.h. Everything else runs on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facette/facette_types.h"
#include "facette/m_render.h"

class QWidget;

namespace DUI {

struct KeyEvent {
    bool down = true;
    int qt_key = 0;
    uint32_t native_virtual_key = 0;
    uint32_t native_scan_code = 0;
    bool auto_repeat = false;
    std::string text;
};

class WindowWidget;

class MWindow {
  public:
    using TimerCallback = std::function<void(int id)>;

    MWindow();
    virtual ~MWindow();
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    // Makes the window: `title` is its name (found again by FindWindow), `style` and `ex_style`
    // the bits of facette_types.h (kStyleVisible shows it, kExStyleToolWindow keeps it off the
    // task bar, kExStyleTopMost keeps it on top). A parent window keeps it above the parent.
    bool Create(MWindow* parent, const std::string& title, uint32_t style, uint32_t ex_style,
                const Rect& rect);
    bool IsWindow() const { return widget_ != nullptr; }
    // Destroys the window now; the object stays and can be deleted by its owner.
    void DestroyWindow();

    void CenterWindow();
    virtual void ShowWindow(bool show = true);
    bool IsVisible() const;
    void BringToTop();
    void SetTopMost(bool top_most);
    void MoveWindow(const Rect& screen_rect);
    Rect GetWindowRect() const;
    Rect GetClientRect() const;
    const std::string& GetTitle() const { return title_; }
    MWindow* GetParent() const { return parent_; }
    void SetIcon(const Icon& icon);
    // Height of the band at the top by which the window is dragged.
    void SetCaptionHeight(int height) { caption_height_ = height; }
    int GetCaptionHeight() const { return caption_height_; }

    // Timers by id: each tick calls `callback` when given, OnTimer(id) otherwise. Setting an id
    // again restarts it with the new period.
    void SetTimer(int id, int period_ms, TimerCallback callback = nullptr);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    // Raw messages. PostMessage may be called from any thread while the object exists; the message reaches
    // OnWindowMessage on the window thread in posting order, or is dropped if the window is gone.
    void PostMessage(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    intptr_t SendMessage(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    // A close request (kWmClose): ends a modal run with kIdCancel, then OnClose decides.
    void PostClose(uintptr_t wparam = 0) { PostMessage(kWmClose, wparam, 0); }

    // Live windows by title (window thread only).
    static MWindow* FindWindow(const std::string& title);
    static std::vector<MWindow*> AllWindows();

    QWidget* Widget() const;

    // Handlers, overridden by the windows.
    virtual std::string GetWindowClassName() const { return "MWindow"; }
    virtual std::string GetSuperClassName() const { return std::string(); }
    virtual intptr_t OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    // Sees every key of the window first; true swallows it.
    virtual bool PreTranslateMessage(const KeyEvent& /*key*/) { return false; }
    virtual void OnMinimize();
    virtual void OnMaximize();
    bool IsZoomed() const;
    virtual void OnCreate() {}
    virtual void OnSize(int /*width*/, int /*height*/) {}
    virtual void OnKeyDown(const KeyEvent& /*key*/) {}
    virtual void OnKeyUp(const KeyEvent& /*key*/) {}
    // Escape reached the window (no control used it); dialogs end with their cancel result.
    virtual void OnEscape() {}
    // While true, Tab and Escape neither move the focus nor close anything in the window (a
    // recording takes every key as it is typed).
    virtual bool HoldsNavigationKeys() const { return false; }
    // The key (a Qt key code) a control of the window is acting on at this moment, for example
    // the Enter or Space that clicks a button; 0 when what happens now came from no key.
    int KeyInHand() const { return key_in_hand_; }
    virtual int OnNcActivate(bool /*active*/) { return 1; }
    virtual void OnTimer(int /*id*/) {}
    // A close request arrived; the default destroys the window (CloseDialog).
    virtual void OnClose();
    virtual void OnDestroy() {}
    virtual void PostNcDestroy() {}
    virtual void CloseDialog() { DestroyWindow(); }

    // The window was shown or hidden (also minimised or restored). Window thread.
    virtual void OnShownChanged(bool /*shown*/) {}

  protected:
    // Called by DestroyWindow before the widget goes; MDialog ends its modal run and drops controls.
    virtual void OnDestroying() {}

  private:
    friend class WindowWidget;
    friend class ControlWidget;  // sets the key in hand while a control acts on a key
    struct Timers;
    void ApplyFlags();

    WindowWidget* widget_ = nullptr;
    MWindow* parent_ = nullptr;
    std::string title_;
    uint32_t style_ = 0;
    uint32_t ex_style_ = 0;
    int caption_height_ = 50;
    int key_in_hand_ = 0;
    std::unique_ptr<Timers> timers_;
    std::shared_ptr<MWindow*> alive_;  // cleared on destruction; posted messages check it
};

}  // namespace DUI

// X11KeyCapture: the key capture of an X11 session. Raw key events of the X server reach it
// whichever program has the focus; it decodes them on the window thread and, while a key is
// held, adds the repeated presses the server's auto-repeat delay and rate would give (raw
// events carry no repeats). Window thread only.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

#include "features/keys/xkb_layout_labels.h"
#include "platform/x11/x11_raw_keys.h"
#include "ui/input/key_capture.h"

namespace tarnwick::ui {

// The layout names in the form the label lookup takes.
keys::LayoutNames ToLayoutNames(const platform::XkbRuleNames& names);

class X11KeyCapture final : public KeyCapture {
  public:
    // Asks the server for raw keys; tests give one that fails.
    using Registrar = std::function<bool(platform::X11RawKeys&)>;

    explicit X11KeyCapture(std::unique_ptr<platform::X11RawKeys> keys, Registrar registrar = nullptr);
    ~X11KeyCapture() override;

    void Start(DUI::MWindow* owner, int mode, Sink sink) override;
    void End(DUI::MWindow* owner) override;
    bool IsActive() const override { return active_; }
    int Mode() const override { return active_ ? mode_ : 0; }
    bool IsGlobal() const override { return true; }
    // Whether the server accepted the request for raw keys (tests).
    bool registered() const { return registered_; }

  private:
    void Register();
    void RefreshLayout();
    void Pump();
    void Handle(const platform::X11KeyReport& report);
    void Deliver(int evdev_code, int action);
    void OnRepeatTimer();
    void StopRepeat();

    std::unique_ptr<platform::X11RawKeys> keys_;
    Registrar registrar_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer repeat_timer_;
    platform::AutoRepeatSettings repeat_;
    int repeat_key_ = -1;  // the held key that repeats; -1: none
    keys::LayoutNames layout_names_;
    std::unique_ptr<keys::XkbLayoutLabels> labels_;
    bool registered_ = false;
    bool active_ = false;
    bool draining_ = false;  // End is taking the reports already sent
    DUI::MWindow* owner_ = nullptr;
    int mode_ = 0;
    Sink sink_;
};

}  // namespace tarnwick::ui

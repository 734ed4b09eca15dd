// KeyCapture: hands the window thread every key press and release while a key capture is
// active. The main window owns one; the key page's key field, the event editor, RecordEditDlg
// and the macro recorder start and end captures through it. One capture is active at a time:
// starting one ends the one before.
//
// Thread rules: every method runs on the window thread, and the sink is called there.
#pragma once

#include <functional>

#include "features/keys/raw_key_event.h"

namespace DUI {
class MWindow;
}

namespace tarnwick::ui {

class KeyCapture {
  public:
    using Sink = std::function<void(const keys::RawKeyEvent&)>;
    // The capture modes of the main window.
    static constexpr int kModeRecord = 1;
    static constexpr int kModeKeyPageKey = 10;
    static constexpr int kModeEventKeyEdit = 12;

    virtual ~KeyCapture() = default;
    // Starts a capture for `owner` (ending any other); `sink` gets every decoded event.
    virtual void Start(DUI::MWindow* owner, int mode, Sink sink) = 0;
    // Ends the capture if `owner` holds it; the sink is never called after this returns.
    virtual void End(DUI::MWindow* owner) = 0;
    virtual bool IsActive() const = 0;
    // The mode of the active capture; 0 while none is active.
    virtual int Mode() const = 0;
    // Whether keys typed into other programs are seen too (false: only this program's windows).
    virtual bool IsGlobal() const = 0;
};

}  // namespace tarnwick::ui

/*
 * Chooses the main window's key capture. It uses raw X11 keys when an X display opens and the
 * environment does not ask for window events; otherwise it uses a WindowKeyCapture.
 */
#include "ui/input/default_key_capture.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/x11/x11_raw_keys.h"
#include "ui/input/window_key_capture.h"
#include "ui/input/x11_key_capture.h"

namespace tarnwick::ui {

std::unique_ptr<KeyCapture> CreateDefaultKeyCapture() {
    const char* choice = std::getenv(kKeyCaptureVariable);
    // Only the exact value "window" selects window events; an unset variable or any other value
    // keeps raw X11.
    const bool window_events = choice && std::string(choice) == kKeyCaptureWindowEvents;
    std::unique_ptr<platform::X11RawKeys> x11 = platform::X11RawKeys::Open();
    if (x11 && !window_events) return std::make_unique<X11KeyCapture>(std::move(x11));
    // Without X11 the layout's names come from the environment (XKB_DEFAULT_*), else US.
    keys::LayoutNames layout;
    // When X11 opened but window events were asked for, the layout names come from the server.
    if (x11) layout = ToLayoutNames(x11->RuleNames());
    return std::make_unique<WindowKeyCapture>(layout);
}

}  // namespace tarnwick::ui

// The main window's key capture when no test gives one: raw X11 keys when an X display with
// XInput2 answers, otherwise the window's own key events. The environment variable
// TARNWICK_KEY_CAPTURE=window asks for the window's own key events even on X11.
#pragma once

#include <memory>

#include "ui/input/key_capture.h"

namespace tarnwick::ui {

inline constexpr char kKeyCaptureVariable[] = "TARNWICK_KEY_CAPTURE";
inline constexpr char kKeyCaptureWindowEvents[] = "window";

// Window thread only.
std::unique_ptr<KeyCapture> CreateDefaultKeyCapture();

}  // namespace tarnwick::ui

// The HidBackend of real hardware for the front ends: hidraw by default, hidapi when the
// environment variable TARNWICK_HID is "hidapi" (for a system where one of them misbehaves).
// Any thread; read at start.
#pragma once

#include <memory>

#include "device/hid_backend.h"

namespace tarnwick {

enum class SystemHidKind { Hidraw, Hidapi };

inline constexpr char kHidBackendVariable[] = "TARNWICK_HID";

// The choice for a value of TARNWICK_HID (null when unset): "hidapi" or else hidraw.
SystemHidKind ChooseSystemHid(const char* variable);
std::shared_ptr<HidBackend> MakeSystemHidBackend();

}  // namespace tarnwick

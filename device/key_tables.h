// Key-code translations for the button and macro payloads: the modifier bit of a key and the
// HID keyboard usage of a Windows virtual-key code (plus the program's own key values).
// Constant tables; usable from any thread.
#pragma once

#include <cstdint>

namespace tarnwick {

// Program key values that are not Windows virtual keys.
namespace progkey {
inline constexpr int kNonUsHash = 666;
inline constexpr int kKey301 = 301;
inline constexpr int kKey302 = 302;
}  // namespace progkey

// The modifier bit of a modifier key given as a virtual-key code or a HID usage; every
// other value comes back unchanged.
int ModifierBit(int key);

// The HID keyboard-page usage of a virtual-key code; 0 when the key has none.
std::uint8_t VirtualKeyToHid(int virtual_key);

}  // namespace tarnwick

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

// Modifier bits of a keyboard entry (second byte) and of the key panel's toggles.
namespace modbit {
inline constexpr int kCtrl = 0x01;
inline constexpr int kShift = 0x02;
inline constexpr int kAlt = 0x04;
inline constexpr int kWin = 0x08;
}  // namespace modbit

// The modifier bit of a modifier key given as a virtual-key code or a HID usage; every
// other value comes back unchanged.
int ModifierBit(int key);

// The modifier bit of a HID keyboard usage 0xE0..0xE7; every other usage comes back unchanged.
// Usages and virtual-key codes share numbers (keypad 3 is usage 0x5B, the Windows key's
// virtual key), so a stored usage must never be looked up as a virtual key.
int UsageModifierBit(int usage);

// The HID keyboard-page usage of a virtual-key code; 0 when the key has none.
std::uint8_t VirtualKeyToHid(int virtual_key);

}  // namespace tarnwick

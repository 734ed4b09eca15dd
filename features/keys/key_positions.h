// Key positions: the Windows virtual-key code of a key given by its evdev scan code, as a US
// layout assigns them, so that a key keeps its code whatever layout is active. Constant
// table; any thread.
#pragma once

#include <optional>

namespace tarnwick::keys {

// A key as a Windows keyboard report would describe it.
struct PositionKey {
    int virtual_key = 0;
    bool extended = false;  // the report carried the E0 prefix
    int make_code = 0;      // set only where the decoder needs it (the Yen key)
};

inline constexpr int kYenMakeCode = 0x7D;

// The key at `evdev_code`; keypad keys depend on Num Lock. Nothing for keys without a code.
std::optional<PositionKey> KeyAtPosition(int evdev_code, bool num_lock);
// Whether the key belongs to the keypad block whose codes follow Num Lock.
bool IsNumLockKey(int evdev_code);

}  // namespace tarnwick::keys

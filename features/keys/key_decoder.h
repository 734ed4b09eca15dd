// The key decoder: one key press or release, given by key position (evdev scan code), becomes
// the RawKeyEvent the key fields and the macro recorder use: the virtual-key code with the
// modifier's side and the keypad remaps applied, and the key's name. Window thread only (it
// updates the process's modifier state).
#pragma once

#include "features/keys/key_labels.h"
#include "features/keys/modifier_state.h"
#include "features/keys/raw_key_event.h"

namespace tarnwick::keys {

struct KeyStroke {
    int evdev_code = 0;
    int action = kRawActionPress;
    bool num_lock = false;  // only read for the keypad block
};

// Decodes `stroke`, updating `modifiers`. A key without a code gives a keyboard event with code 0
// and no name, which the capture drops. `labels` may be null: character keys then take their US
// names.
RawKeyEvent DecodeKeyStroke(const KeyStroke& stroke, ModifierState& modifiers, const KeyLabels* labels);

}  // namespace tarnwick::keys

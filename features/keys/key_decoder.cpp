#include "features/keys/key_decoder.h"

#include <array>
#include <optional>
#include <utility>

#include "features/keys/key_names.h"
#include "features/keys/key_positions.h"
#include "features/keys/virtual_keys.h"

namespace tarnwick::keys {
namespace {

// The modifier bit each side-specific code sets on a press and clears on a release.
constexpr std::array<std::pair<int, int>, 6> kSideBits = {{
    {vk::kLShift, ModifierState::kLeftShift},
    {vk::kRShift, ModifierState::kRightShift},
    {vk::kLControl, ModifierState::kLeftCtrl},
    {vk::kRControl, ModifierState::kRightCtrl},
    {vk::kLMenu, ModifierState::kLeftAlt},
    {vk::kRMenu, ModifierState::kRightAlt},
}};

// A keypad key reported without the E0 prefix while Num Lock is off arrives as the navigation
// key it stands for; it is stored as the keypad digit.
constexpr std::array<std::pair<int, int>, 11> kKeypadRemaps = {{
    {vk::kClear, vk::kNumpad5},
    {vk::kPrior, vk::kNumpad9},
    {vk::kNext, vk::kNumpad3},
    {vk::kEnd, vk::kNumpad1},
    {vk::kHome, vk::kNumpad7},
    {vk::kLeft, vk::kNumpad4},
    {vk::kUp, vk::kNumpad8},
    {vk::kRight, vk::kNumpad6},
    {vk::kDown, vk::kNumpad2},
    {vk::kInsert, vk::kNumpad0},
    {vk::kDelete, vk::kDecimal},
}};

void TrackModifier(int code, int action, ModifierState& modifiers) {
    const bool press = action == kRawActionPress;
    if (code == vk::kLWin || code == vk::kRWin) {
        press ? modifiers.Set(ModifierState::kWindows) : modifiers.Clear(ModifierState::kWindows);
        return;
    }
    for (const auto& [side_code, bit] : kSideBits) {
        if (side_code == code) press ? modifiers.Set(bit) : modifiers.Clear(bit);
    }
}

std::string NameOf(int code, int evdev_code, const KeyLabels* labels) {
    if (labels && IsCharacterKey(code)) {
        std::string label = labels->Label(evdev_code);
        if (!label.empty()) return label;
    }
    // The keypad 5 with Num Lock off has no key of its own to be named after.
    if (code == vk::kClear) return KeyNameOf(vk::kNumpad5);
    return KeyNameOf(code);
}

int Remapped(const PositionKey& key) {
    if (key.virtual_key == vk::kNoMapping && key.make_code == kYenMakeCode) return vk::kYen;
    if (key.extended) return key.virtual_key == vk::kReturn ? vk::kNumEnter : key.virtual_key;
    for (const auto& [from, to] : kKeypadRemaps) {
        if (from == key.virtual_key) return to;
    }
    return key.virtual_key;
}

}  // namespace

RawKeyEvent DecodeKeyStroke(const KeyStroke& stroke, ModifierState& modifiers, const KeyLabels* labels) {
    RawKeyEvent event;
    event.kind = kRawKindKeyboard;
    event.action = stroke.action;
    const std::optional<PositionKey> key = KeyAtPosition(stroke.evdev_code, stroke.num_lock);
    if (!key) return event;
    TrackModifier(key->virtual_key, stroke.action, modifiers);
    // The name is the key's own, taken before the keypad remaps; the Yen key and the keypad
    // Enter have names of their own.
    event.code = Remapped(*key);
    const bool own_name = event.code == vk::kYen || event.code == vk::kNumEnter;
    event.name = NameOf(own_name ? event.code : key->virtual_key, stroke.evdev_code, labels);
    return event;
}

}  // namespace tarnwick::keys

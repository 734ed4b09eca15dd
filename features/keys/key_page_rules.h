// The key page's rules that need no window: the protected first button, what the six selectors
// and the disable button show for a button's stored row, the key panel's modifier text and
// bits, and the repeat panel's field bounds. The key page and the command-line tool both use
// them. Pure functions; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "store/key_function.h"

namespace tarnwick::keys {

// Button 1 of the mouse keeps its function on the page; only the resets change it.
inline constexpr int kProtectedKeyCode = 0;
bool IsProtectedButton(int key_code);

// The page's six selectors, in the order they are laid out.
enum class Selector { Mouse, Media, Macro, Shortcut, Dpi, Special };
inline constexpr int kSelectorCount = 6;
inline constexpr std::array<Selector, kSelectorCount> kAllSelectors = {
    Selector::Mouse, Selector::Media, Selector::Macro, Selector::Shortcut, Selector::Dpi, Selector::Special};
// The function group (macro_type) a selector assigns.
int GroupOfSelector(Selector selector);

// What one selector selects: a position, the item with some data, or what it holds already.
struct SelectorPick {
    enum class By { Keep, Index, Data };
    By by = By::Keep;
    int value = 0;
    friend bool operator==(const SelectorPick&, const SelectorPick&) = default;
};

// What the selectors and the disable button show for one button.
struct SelectorView {
    std::optional<Selector> marked;  // the selector marked as the group in use
    std::array<SelectorPick, kSelectorCount> picks{};
    bool disabled = false;  // the disable button checked
    const SelectorPick& pick(Selector selector) const { return picks[static_cast<int>(selector)]; }
    SelectorPick& pick(Selector selector) { return picks[static_cast<int>(selector)]; }
};

// Mouse actions marked at their first item; media, macro and shortcut selectors at their
// resting items; the DPI and special selectors keep what they show.
SelectorView RestingSelectors();
// The view of a button's stored row; null (no row), the keyboard and the repeat groups show
// the resting state.
SelectorView SelectorsForRow(const KeyFunction* row);

// The key panel's toggles.
struct KeyPanelToggles {
    bool ctrl = false;
    bool win = false;
    bool alt = false;
    bool shift = false;
};
int ModifierBits(const KeyPanelToggles& toggles);
// "Shift" first, then Ctrl, Win and Alt, each appended as "+ Name" (no space before the plus).
std::string ModifierText(int bits);
// "%s + %s" of the modifier text and the key text when both are there, else the one that is
// (the key text when both are empty).
std::string KeyDescription(const std::string& modifier_text, const std::string& key_text);

struct KeyPanelAssignment {
    int usage = 0;  // HID keyboard usage, 0 for modifiers alone
    int bits = 0;
    std::string description;
};
// The keyboard assignment of the key panel; nothing when neither a key nor a toggle is given,
// so an empty panel stores nothing.
std::optional<KeyPanelAssignment> ComposeKeyPanel(const KeyPanelToggles& toggles, const std::string& key_text,
                                                  int usage);

// The repeat panel's two fields: the first parameter (5..255) and the second (0..255).
enum class RepeatField { First, Second };
inline constexpr int kRepeatFirstMin = 5;
inline constexpr int kRepeatSecondMin = 0;
inline constexpr int kRepeatMax = 255;
inline constexpr int kRepeatFirstShown = 5;   // what the first field shows when the panel opens
inline constexpr int kRepeatSecondShown = 1;  // and the second
int ClampRepeat(RepeatField field, int value);
// The field's number by the leading-digits rule, bounded.
int RepeatFieldNumber(RepeatField field, const std::string& text);
// The text a field shows once it lost the focus: nothing when the typed number is in bounds.
std::optional<std::string> ClampedRepeatText(RepeatField field, const std::string& text);

}  // namespace tarnwick::keys

/*
 * Implements the key page's window-free rules: it turns a stored button row into what the
 * selectors show, builds the key panel's modifier bits and text, and bounds the repeat fields.
 * SelectorsForRow starts from RestingSelectors and then overrides one selector, found through
 * SelectorOfGroup, which inverts GroupOfSelector by scanning kAllSelectors. ComposeKeyPanel chains
 * ModifierBits, ModifierText and KeyDescription. The repeat helpers read text with ParseLeadingInt
 * and bound it through ClampRepeat, so both fields share one set of limits.
 */
#include "features/keys/key_page_rules.h"

#include <algorithm>

#include "base/number_text.h"
#include "device/key_tables.h"
#include "features/keys/key_function_model.h"

namespace tarnwick::keys {
namespace {

// Resting positions of the selectors that have one.
constexpr int kMouseRestingIndex = 0;
// These are positions in a selector's list, not stored values: RestingSelectors pairs them with
// By::Index, while a stored row's value goes in with By::Data.
constexpr int kMediaRestingIndex = 3;
constexpr int kMacroRestingIndex = 0;
constexpr int kShortcutRestingIndex = 2;

// Linear search over the six selectors; the first whose group matches wins, and any group no
// selector maps to gives nothing.
std::optional<Selector> SelectorOfGroup(int group) {
    for (Selector selector : kAllSelectors)
        if (GroupOfSelector(selector) == group) return selector;
    return std::nullopt;
}

}  // namespace

bool IsProtectedButton(int key_code) {
    return key_code == kProtectedKeyCode;
}

int GroupOfSelector(Selector selector) {
    switch (selector) {
        case Selector::Mouse:
            return keygroup::kMouse;
        case Selector::Media:
            return keygroup::kMedia;
        case Selector::Macro:
            return keygroup::kMacro;
        case Selector::Shortcut:
            return keygroup::kShortcut;
        case Selector::Dpi:
            return keygroup::kDpi;
        case Selector::Special:
            return keygroup::kSpecial;
    }
    // Reached only for a value outside the six enumerators; the caller then gets 0.
    return 0;
}

// The Dpi and Special picks stay at their default By::Keep, so those two selectors keep whatever
// they already show.
SelectorView RestingSelectors() {
    SelectorView view;
    view.marked = Selector::Mouse;
    view.pick(Selector::Mouse) = {SelectorPick::By::Index, kMouseRestingIndex};
    view.pick(Selector::Media) = {SelectorPick::By::Index, kMediaRestingIndex};
    view.pick(Selector::Macro) = {SelectorPick::By::Index, kMacroRestingIndex};
    view.pick(Selector::Shortcut) = {SelectorPick::By::Index, kShortcutRestingIndex};
    return view;
}

SelectorView SelectorsForRow(const KeyFunction* row) {
    SelectorView view = RestingSelectors();
    if (row == nullptr) return view;
    // A disabled row clears the mark but leaves every pick at its resting position, so the
    // selectors still show their resting items.
    if (row->macro_type == keygroup::kDisabled) {
        // The disable button is the mark of this group.
        view.marked.reset();
        view.disabled = true;
        return view;
    }
    const std::optional<Selector> selector = SelectorOfGroup(row->macro_type);
    if (!selector) return view;  // keyboard and repeat rows have panels, not selectors
    view.marked = selector;
    // The stored macro_value goes in as data, not as a position: a row with macro_value 3 selects
    // the item carrying 3, wherever that item sits in the list.
    view.pick(*selector) = {SelectorPick::By::Data, row->macro_value};
    return view;
}

int ModifierBits(const KeyPanelToggles& toggles) {
    return (toggles.ctrl ? modbit::kCtrl : 0) | (toggles.shift ? modbit::kShift : 0) |
           (toggles.alt ? modbit::kAlt : 0) | (toggles.win ? modbit::kWin : 0);
}

// Names come out in the order Shift, Ctrl, Win, Alt. Only the first name has no separator, so
// Shift and Alt give "Shift+ Alt".
std::string ModifierText(int bits) {
    std::string text;
    const auto add = [&text](const char* name) {
        text += text.empty() ? std::string(name) : std::string("+ ") + name;
    };
    if (bits & modbit::kShift) add("Shift");
    if (bits & modbit::kCtrl) add("Ctrl");
    if (bits & modbit::kWin) add("Win");
    if (bits & modbit::kAlt) add("Alt");
    return text;
}

// "Ctrl" and "A" give "Ctrl + A"; "Ctrl" and "" give "Ctrl"; two empty texts give "".
std::string KeyDescription(const std::string& modifier_text, const std::string& key_text) {
    if (!modifier_text.empty() && !key_text.empty()) return modifier_text + " + " + key_text;
    return modifier_text.empty() ? key_text : modifier_text;
}

std::optional<KeyPanelAssignment> ComposeKeyPanel(const KeyPanelToggles& toggles, const std::string& key_text,
                                                  int usage) {
    const int bits = ModifierBits(toggles);
    // The decision ignores key_text. A toggle with a non-positive usage is kept with usage 0
    // (modifiers alone), and a positive usage with no toggles is kept with bits 0.
    if (usage <= 0 && bits == 0) return std::nullopt;
    return KeyPanelAssignment{std::max(usage, 0), bits, KeyDescription(ModifierText(bits), key_text)};
}

int ClampRepeat(RepeatField field, int value) {
    const int low = field == RepeatField::First ? kRepeatFirstMin : kRepeatSecondMin;
    return std::clamp(value, low, kRepeatMax);
}

int RepeatFieldNumber(RepeatField field, const std::string& text) {
    return ClampRepeat(field, ParseLeadingInt(text));
}

// Text comes back only when the bounds changed the number: 300 on either field becomes "255", and
// 3 on the first field becomes "5".
std::optional<std::string> ClampedRepeatText(RepeatField field, const std::string& text) {
    const int typed = ParseLeadingInt(text);
    const int bounded = ClampRepeat(field, typed);
    if (bounded == typed) return std::nullopt;
    return DecimalText(bounded);
}

}  // namespace tarnwick::keys

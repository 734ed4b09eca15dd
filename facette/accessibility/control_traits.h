// What a control is for screen readers, by its class: role, name, description, value text,
// checked state and the number a slider-like control carries. Names come from the control's own
// text, its label, its tooltip, the text beside it, and last from the program's name source.
// Window thread only.
#pragma once

#include <QAccessible>
#include <optional>
#include <string>

namespace DUI {

class MControl;

namespace Accessibility {

QAccessible::Role RoleOf(const MControl& control);
// Roles a user works (press, choose, type, move); these must always carry a name.
bool IsOperableRole(QAccessible::Role role);

std::string NameOf(const MControl& control);
std::string DescriptionOf(const MControl& control);
// What the control shows as its current value (selected entry, text, position); may be empty.
std::string ValueTextOf(const MControl& control);
// The checked state of controls that have one.
std::optional<bool> CheckedOf(const MControl& control);

// A number a user sets (sliders, the palette's colour) or reads (progress, battery).
struct NumberValue {
    int minimum = 0;
    int maximum = 0;
    int current = 0;
    bool settable = false;
};
std::optional<NumberValue> NumberOf(const MControl& control);
// Moves the control to `value` as a drag (sliders) or a click (palette) would; false when the
// control takes no value or cannot be reached.
bool SetNumber(MControl& control, int value);

// Items that have a menu a user asks for apart from choosing them (a DPI stage's colour): the
// action's name for screen readers (empty: the standard one), and asking for it as the user's
// click would; false when the control's items have none or the item cannot be reached.
bool HasItemMenu(const MControl& control);
std::string ItemMenuName(const MControl& control);
bool AskItemMenu(MControl& control, int index);

// The text control left of or just above `control` in the same area that labels it, if any.
std::string LabelBeside(const MControl& control);

}  // namespace Accessibility
}  // namespace DUI

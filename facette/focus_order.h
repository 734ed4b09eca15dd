// The keyboard order of a window: Tab and Shift+Tab step through the controls that take the
// focus, shown and enabled, in reading order (top to bottom, then left to right), wrapping at
// the ends. Window thread only; private to facette/.
#pragma once

#include <vector>

class QWidget;

namespace DUI {

class MControl;

// The controls of `window` that Tab stops at now, in reading order.
std::vector<MControl*> FocusChain(QWidget* window);
// Moves the focus to the next (or previous) control of the chain; false when there is none.
bool MoveFocus(QWidget* window, bool forward);
// The control that holds the focus inside `window`, or nullptr.
MControl* FocusedControl(QWidget* window);

}  // namespace DUI

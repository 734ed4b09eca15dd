// Test mode: drives windows the way a user would, without a display (QT_QPA_PLATFORM=offscreen).
// Clicks, typing and focus changes go through the same Qt events as real input, so disabled or
// hidden controls ignore them as they would for a user. Window thread only.
#pragma once

#include <string>

#include "facette/facette_types.h"

namespace DUI {
class MControl;
class MWindow;
class MComboBox;
}  // namespace DUI

namespace DUI::Testing {

// Makes the application object when there is none (tests); keeps it for the process. Without
// QT_QPA_PLATFORM set it chooses the offscreen platform.
void EnsureApplication();
// Runs pending events (posted closures, timers due, repaints) for about `ms` milliseconds.
void ProcessEvents(int ms = 0);

// Left click at a local point of the control (default: its centre). False when the control is not
// shown or not enabled, so nothing could be clicked.
bool Click(MControl* control, Point local = Point{-1, -1});
bool RightClick(MControl* control, Point local = Point{-1, -1});
// Presses at `from`, moves to `to` and releases there.
bool Drag(MControl* control, Point from, Point to);
// The steps of a drag one by one: press at a point, move with the button held, release.
bool Press(MControl* control, Point at);
bool MoveHeld(MControl* control, Point to);
bool Release(MControl* control, Point at);
// Gives the control the keyboard focus, or takes it away.
bool Focus(MControl* control);
bool Unfocus(MControl* control);
// Types UTF-8 text into an edit field character by character (focusing it first).
bool TypeText(MControl* control, const std::string& text);
// Presses and releases one key (a Qt key code) on the focused part of the control.
bool PressKey(MControl* control, int qt_key);
// Presses and releases a key at the window, as the keyboard would: it reaches whatever has the
// focus in the window (or the window itself), after the application's filters (the key capture).
// `modifiers` are Qt keyboard modifier bits. Activates the window first.
bool SendKey(MWindow* window, int qt_key, int modifiers = 0);
// The control that holds the keyboard focus in the window, or nullptr.
MControl* FocusedControl(MWindow* window);
// Opens a combo box's list and clicks the item at `index`.
bool ChooseComboItem(MComboBox* combo, int index);
// Clicks the item of the open pop-up menu that carries `command`; false when none is open.
bool ChooseMenuCommand(int command);
// Dismisses every open pop-up list or menu.
void DismissPopups();
// Sends the window a close request as the window manager would.
void RequestClose(MWindow* window);
// What the control shows as text (title, edit text, selected item).
std::string ShownText(MControl* control);
// Saves a picture of the window as it is drawn now (PNG).
bool Grab(MWindow* window, const std::string& png_path);

}  // namespace DUI::Testing

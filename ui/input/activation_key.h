// The code a key capture gives the keys that activate a focused control (Enter, the keypad's
// Enter, Space), so a page can tell that key among the captured ones. Any thread.
#pragma once

namespace tarnwick::ui {

// The captured key code of a Qt key that activates controls; 0 for every other key.
int CapturedCodeOfActivationKey(int qt_key);

}  // namespace tarnwick::ui

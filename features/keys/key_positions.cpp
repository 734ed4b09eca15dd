/*
 * Maps evdev key codes to Windows virtual-key codes as a US layout assigns them. KeyAtPosition
 * tries the keypad table first, picking its Num Lock column. It then tries the fixed table,
 * computes F11 to F24 as offsets from F1, and finally hands letters and digits to LetterOrDigit,
 * which derives them from row strings. IsNumLockKey answers from the same keypad table, so both
 * functions agree on which keys follow Num Lock.
 */
#include "features/keys/key_positions.h"

#include <linux/input-event-codes.h>

#include <array>
#include <string_view>
#include <utility>

#include "features/keys/virtual_keys.h"

namespace tarnwick::keys {
namespace {

// One fixed entry: an evdev code and the key it gives whatever the Num Lock state.
struct PositionRow {
    int evdev_code;
    PositionKey key;
};

// Plain and Extended differ only in the extended flag and leave make_code 0, so in this file only
// the Yen row sets a make code.
constexpr PositionKey Plain(int virtual_key) {
    return {virtual_key, false, 0};
}
constexpr PositionKey Extended(int virtual_key) {
    return {virtual_key, true, 0};
}

// Every key of a 105-key keyboard outside the letter, digit and Num Lock blocks, plus F13-F24
// and the Yen key. Letters and digits follow in code.
constexpr std::array<PositionRow, 57> kPositions = {{
    {KEY_ESC, Plain(vk::kEscape)},
    {KEY_MINUS, Plain(vk::kOemMinus)},
    {KEY_EQUAL, Plain(vk::kOemPlus)},
    {KEY_BACKSPACE, Plain(vk::kBack)},
    {KEY_TAB, Plain(vk::kTab)},
    {KEY_LEFTBRACE, Plain(vk::kOem4)},
    {KEY_RIGHTBRACE, Plain(vk::kOem6)},
    {KEY_ENTER, Plain(vk::kReturn)},
    {KEY_LEFTCTRL, Plain(vk::kLControl)},
    {KEY_SEMICOLON, Plain(vk::kOem1)},
    {KEY_APOSTROPHE, Plain(vk::kOem7)},
    {KEY_GRAVE, Plain(vk::kOem3)},
    {KEY_LEFTSHIFT, Plain(vk::kLShift)},
    {KEY_BACKSLASH, Plain(vk::kOem5)},
    {KEY_COMMA, Plain(vk::kOemComma)},
    {KEY_DOT, Plain(vk::kOemPeriod)},
    {KEY_SLASH, Plain(vk::kOem2)},
    {KEY_RIGHTSHIFT, Plain(vk::kRShift)},
    {KEY_KPASTERISK, Plain(vk::kMultiply)},
    {KEY_LEFTALT, Plain(vk::kLMenu)},
    {KEY_SPACE, Plain(vk::kSpace)},
    {KEY_CAPSLOCK, Plain(vk::kCapital)},
    {KEY_NUMLOCK, Plain(vk::kNumLock)},
    {KEY_SCROLLLOCK, Plain(vk::kScroll)},
    {KEY_KPMINUS, Plain(vk::kSubtract)},
    {KEY_KPPLUS, Plain(vk::kAdd)},
    {KEY_102ND, Plain(vk::kOem102)},
    {KEY_KPENTER, Extended(vk::kReturn)},
    {KEY_RIGHTCTRL, Extended(vk::kRControl)},
    {KEY_KPSLASH, Extended(vk::kDivide)},
    {KEY_SYSRQ, Extended(vk::kSnapshot)},
    {KEY_RIGHTALT, Extended(vk::kRMenu)},
    {KEY_HOME, Extended(vk::kHome)},
    {KEY_UP, Extended(vk::kUp)},
    {KEY_PAGEUP, Extended(vk::kPrior)},
    {KEY_LEFT, Extended(vk::kLeft)},
    {KEY_RIGHT, Extended(vk::kRight)},
    {KEY_END, Extended(vk::kEnd)},
    {KEY_DOWN, Extended(vk::kDown)},
    {KEY_PAGEDOWN, Extended(vk::kNext)},
    {KEY_INSERT, Extended(vk::kInsert)},
    {KEY_DELETE, Extended(vk::kDelete)},
    {KEY_PAUSE, Plain(vk::kPause)},
    {KEY_LEFTMETA, Extended(vk::kLWin)},
    {KEY_RIGHTMETA, Extended(vk::kRWin)},
    {KEY_COMPOSE, Extended(vk::kApps)},
    {KEY_YEN, {vk::kNoMapping, false, kYenMakeCode}},
    {KEY_F1, Plain(vk::kF1)},
    {KEY_F2, Plain(vk::kF1 + 1)},
    {KEY_F3, Plain(vk::kF1 + 2)},
    {KEY_F4, Plain(vk::kF1 + 3)},
    {KEY_F5, Plain(vk::kF1 + 4)},
    {KEY_F6, Plain(vk::kF1 + 5)},
    {KEY_F7, Plain(vk::kF1 + 6)},
    {KEY_F8, Plain(vk::kF1 + 7)},
    {KEY_F9, Plain(vk::kF1 + 8)},
    {KEY_F10, Plain(vk::kF1 + 9)},
}};

// evdev places F11 and F12 apart from F10 and F13 to F24 in another range, while the virtual keys
// run on from F1. Each range therefore gets its own base: KEY_F12 gives kF1 + 11, and KEY_F24
// gives kF1 + 23.
constexpr int kF11Code = vk::kF1 + 10;
constexpr int kF13Code = vk::kF1 + 12;

// The keypad block: its code with Num Lock on, and with Num Lock off the navigation key it
// stands for (the decoder remaps those back, naming them as the navigation key).
struct KeypadRow {
    int evdev_code;
    int num_lock_on;
    int num_lock_off;
};

// Lookup compares only evdev_code, so the row order does not matter; KEY_KP5 with Num Lock off
// gives kClear.
constexpr std::array<KeypadRow, 11> kKeypad = {{
    {KEY_KP7, vk::kNumpad7, vk::kHome},
    {KEY_KP8, vk::kNumpad8, vk::kUp},
    {KEY_KP9, vk::kNumpad9, vk::kPrior},
    {KEY_KP4, vk::kNumpad4, vk::kLeft},
    {KEY_KP5, vk::kNumpad5, vk::kClear},
    {KEY_KP6, vk::kNumpad6, vk::kRight},
    {KEY_KP1, vk::kNumpad1, vk::kEnd},
    {KEY_KP2, vk::kNumpad2, vk::kDown},
    {KEY_KP3, vk::kNumpad3, vk::kNext},
    {KEY_KP0, vk::kNumpad0, vk::kInsert},
    {KEY_KPDOT, vk::kDecimal, vk::kDelete},
}};

// The letter rows as evdev lays them out, left to right.
constexpr std::array<std::pair<int, const char*>, 3> kLetterRows = {{
    {KEY_Q, "QWERTYUIOP"},
    {KEY_A, "ASDFGHJKL"},
    {KEY_Z, "ZXCVBNM"},
}};

// KEY_1 to KEY_9 are consecutive and KEY_0 follows KEY_9, while virtual-key 0 comes before 1, so
// zero gets its own case: KEY_3 gives k0 + 3. Letter codes are consecutive within each evdev row,
// so the offset from the row's first code indexes the string. The character itself is the virtual
// key, because Windows letter keys use their uppercase ASCII code: KEY_S is KEY_A + 1 and gives
// 'S'.
std::optional<PositionKey> LetterOrDigit(int evdev_code) {
    if (evdev_code >= KEY_1 && evdev_code <= KEY_9) return Plain(vk::k0 + 1 + (evdev_code - KEY_1));
    if (evdev_code == KEY_0) return Plain(vk::k0);
    for (const auto& [first, letters] : kLetterRows) {
        const std::string_view row(letters);
        if (evdev_code >= first && evdev_code < first + static_cast<int>(row.size()))
            return Plain(row[static_cast<size_t>(evdev_code - first)]);
    }
    return std::nullopt;
}

}  // namespace

// Keypad rows always come back Plain, while the fixed table gives Extended for the navigation
// block. KEY_KP7 with Num Lock off and KEY_HOME thus share kHome but differ in the extended flag.
// A code no step knows falls through to LetterOrDigit and gives nothing.
std::optional<PositionKey> KeyAtPosition(int evdev_code, bool num_lock) {
    for (const KeypadRow& row : kKeypad) {
        if (row.evdev_code == evdev_code) return Plain(num_lock ? row.num_lock_on : row.num_lock_off);
    }
    for (const PositionRow& row : kPositions) {
        if (row.evdev_code == evdev_code) return row.key;
    }
    if (evdev_code == KEY_F11 || evdev_code == KEY_F12) return Plain(kF11Code + (evdev_code - KEY_F11));
    if (evdev_code >= KEY_F13 && evdev_code <= KEY_F24) return Plain(kF13Code + (evdev_code - KEY_F13));
    return LetterOrDigit(evdev_code);
}

// True only for the eleven keypad rows; keypad Enter, slash, asterisk, minus and plus live in the
// fixed table and give false.
bool IsNumLockKey(int evdev_code) {
    for (const KeypadRow& row : kKeypad) {
        if (row.evdev_code == evdev_code) return true;
    }
    return false;
}

}  // namespace tarnwick::keys

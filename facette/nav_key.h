// NavKey: the keys a focused control acts on, as the library hands them to MControl::OnNavKey.
// Enter and Space both activate; F2 asks to edit the focused item's name in place; the menu key
// and Shift+F10 ask for the focused item's menu (or colour, where an item's menu is its colour).
// No Qt here; any thread.
#pragma once

namespace DUI {

enum class NavKey { None, Activate, Left, Right, Up, Down, Home, End, PageUp, PageDown, Escape, Edit, Menu };

// -1 for the keys that go back (Left, Up, PageUp), +1 for those that go on, 0 otherwise.
inline int NavDirection(NavKey key) {
    switch (key) {
        case NavKey::Left:
        case NavKey::Up:
        case NavKey::PageUp:
            return -1;
        case NavKey::Right:
        case NavKey::Down:
        case NavKey::PageDown:
            return 1;
        default:
            return 0;
    }
}

}  // namespace DUI

namespace DUI {

// The item a list key moves to from `current` among `count` items (`page` rows for Page Up and
// Page Down), kept within the list; -1 for an empty list, `current` for keys that do not move.
inline int StepIndex(int current, int count, NavKey key, int page = 10) {
    if (count <= 0) return -1;
    int next = current;
    if (key == NavKey::Home) {
        next = 0;
    } else if (key == NavKey::End) {
        next = count - 1;
    } else if (key == NavKey::PageUp || key == NavKey::PageDown) {
        next = current + NavDirection(key) * (page > 0 ? page : 1);
    } else if (NavDirection(key) != 0) {
        next = current < 0 ? 0 : current + NavDirection(key);
    }
    return next < 0 ? 0 : (next >= count ? count - 1 : next);
}

inline bool IsListMove(NavKey key) {
    return key == NavKey::Home || key == NavKey::End || NavDirection(key) != 0;
}

}  // namespace DUI

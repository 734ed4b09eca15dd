// StepChoice: the arrow keys of a one-of-many control, which choose a neighbour as a click would.
#pragma once

#include "facette/nav_key.h"

namespace DUI {

// Moves the choice from `current` among `count` items by a list key and calls `choose` with the
// new item when it changed. True when the key is a list move (used even at either end).
template <class Choose>
bool StepChoice(NavKey key, int current, int count, Choose choose) {
    if (!IsListMove(key)) return false;
    const int next = StepIndex(current, count, key);
    if (next >= 0 && next != current) choose(next);
    return true;
}

}  // namespace DUI

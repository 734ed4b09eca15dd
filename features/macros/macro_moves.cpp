/*
 * Plans and applies the event menu's moves. PlanMove turns a command and selection into a
 * MoveStep, or nothing when the item cannot move, and ApplyMove carries the step out on the list.
 */
#include "features/macros/macro_moves.h"

#include <algorithm>
#include <utility>

namespace tarnwick::macros {

std::optional<MoveStep> PlanMove(int command, int selected, int count) {
    // This covers no selection (-1) and an empty list, where count is 0.
    if (selected < 0 || selected >= count) return std::nullopt;
    const int last = count - 1;
    switch (command) {
        case kMoveTopCommand:
            if (selected == 0) return std::nullopt;
            return MoveStep{MoveKind::Top, selected, 0};
        case kMoveUpCommand:
            if (selected == 0) return std::nullopt;
            // Up and Down swap the item with its neighbour, while Top and Bottom rotate it and
            // keep the other items in their order.
            return MoveStep{MoveKind::Swap, selected, selected - 1};
        case kMoveDownCommand:
            if (selected == last) return std::nullopt;
            return MoveStep{MoveKind::Swap, selected, selected + 1};
        case kMoveBottomCommand:
            if (selected == last) return std::nullopt;
            return MoveStep{MoveKind::Bottom, selected, last};
        default:
            return std::nullopt;
    }
}

void ApplyMove(std::vector<EventItem>& list, const MoveStep& step) {
    const int count = static_cast<int>(list.size());
    // A step that does not fit the list's current size is ignored.
    if (step.from < 0 || step.from >= count || step.to < 0 || step.to >= count) return;
    auto from = list.begin() + step.from;
    switch (step.kind) {
        case MoveKind::Swap:
            std::swap(list[step.from], list[step.to]);
            break;
        case MoveKind::Top:
            // For example, A B C D with from 2 becomes C A B D.
            std::rotate(list.begin(), from, from + 1);
            break;
        case MoveKind::Bottom:
            // For example, A B C D with from 1 becomes A C D B.
            std::rotate(from, from + 1, list.end());
            break;
    }
}

}  // namespace tarnwick::macros

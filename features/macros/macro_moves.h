// The event menu's moves (commands 100 to 103, buttons 190 and 191): what a move does to the
// list for a selected position. Pure functions; any thread.
#pragma once

#include <optional>
#include <vector>

#include "features/macros/macro_event_item.h"

namespace tarnwick::macros {

inline constexpr int kMoveTopCommand = 100;
inline constexpr int kMoveUpCommand = 101;
inline constexpr int kMoveDownCommand = 102;
inline constexpr int kMoveBottomCommand = 103;

enum class MoveKind { Top, Swap, Bottom };

struct MoveStep {
    MoveKind kind = MoveKind::Swap;
    int from = 0;
    int to = 0;  // Swap: the other position; Top and Bottom: where the item ends
    bool operator==(const MoveStep&) const = default;
};

// The move of `command` for the item at `selected` in a list of `count` items; nothing when the
// command does not move anything (no selection, first item up or to the top, last item down).
std::optional<MoveStep> PlanMove(int command, int selected, int count);

// Applies a move to a list (what the event list control does); the item ends at step.to.
void ApplyMove(std::vector<EventItem>& list, const MoveStep& step);

}  // namespace tarnwick::macros

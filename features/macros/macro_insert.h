// The insert menu's rules: when it may open, and the items an insert command adds where. An action
// is a press, a pause, the release and (variant A) a second pause; press and release share the
// stamp S of the insert, the pauses get S+1 and S+2. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"
#include "features/macros/macro_event_item.h"

namespace tarnwick::macros {

// The menu does not open over a list that already holds more items than this.
inline constexpr int kInsertMenuItemLimit = 199;
inline bool InsertMenuAllowed(int item_count) {
    return item_count <= kInsertMenuItemLimit;
}

// Insert commands (the menu's message 1710).
inline constexpr int kInsertKeyCommand = 101;
inline constexpr int kInsertPauseCommand = 103;
inline constexpr int kInsertLeftClickCommand = 105;
inline constexpr int kInsertMiddleClickCommand = 106;
inline constexpr int kInsertRightClickCommand = 107;

// The pause an insert puts between press and release (and after a variant A action).
int InsertedPauseMs(Variant variant);

// Where the items go: from `position` on, one after the other; -1 appends them in order.
struct InsertPlan {
    int position = -1;
    std::vector<EventItem> items;
    bool operator==(const InsertPlan&) const = default;
};

// The stamp of an insert made at `tick_ms`: its low 32 bits.
int InsertStamp(std::uint64_t tick_ms);

// A click of command 105, 106 or 107 after the selected item (`selected` -1: none); nothing for
// another command.
std::optional<InsertPlan> PlanClickInsert(int command, int selected, int stamp, Variant variant);
// A key action (command 101) for the key the user gave.
InsertPlan PlanKeyInsert(int code, const std::string& name, int selected, int stamp, Variant variant);
// A single pause (command 103) ahead of the selected item, or at the end.
InsertPlan PlanPauseInsert(int selected, int stamp, Variant variant);

// Applies a plan to a list (what the event list control does with InsertString).
void ApplyInsert(std::vector<EventItem>& list, const InsertPlan& plan);

}  // namespace tarnwick::macros

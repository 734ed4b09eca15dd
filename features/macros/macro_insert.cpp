/*
 * Turns insert-menu commands into InsertPlans and applies a plan to the event list. Click and key
 * commands share PlanAction, which builds press, pause and release, plus a trailing pause in
 * variant A, and places them after the selected item. A pause command places a single pause before
 * the selected item. The pause length depends only on the variant.
 */
#include "features/macros/macro_insert.h"

#include <algorithm>

namespace tarnwick::macros {
namespace {

constexpr int kVariantAPauseMs = 10;
constexpr int kVariantBPauseMs = 50;

struct ClickButton {
    int command;
    const char* name;
    int bit;
};
// Lookup is by command, so the table's order does not matter: command 106 gives "MB" with bit 4.
constexpr ClickButton kClickButtons[] = {
    {kInsertLeftClickCommand, "LB", 1},
    {kInsertMiddleClickCommand, "MB", 4},
    {kInsertRightClickCommand, "RB", 2},
};

// For example, a stamp of -1 plus 2 gives 1.
int StampPlus(int stamp, int offset) {
    // Stamps are 32-bit tick counts: they wrap as the tick count's low half does.
    return static_cast<int>(static_cast<std::uint32_t>(stamp) + static_cast<std::uint32_t>(offset));
}

InsertPlan PlanAction(int press_type, int release_type, int value, const std::string& name, int selected,
                      int stamp, Variant variant) {
    const int pause = InsertedPauseMs(variant);
    InsertPlan plan;
    // With item 3 selected the items go in from position 4; with no selection they are appended.
    plan.position = selected < 0 ? -1 : selected + 1;
    plan.items.push_back(EventItem{PressText(name), press_type, value, stamp});
    plan.items.push_back(PauseItem(pause, StampPlus(stamp, 1)));
    plan.items.push_back(EventItem{ReleaseText(name), release_type, value, stamp});
    // Variant B gets three items with 50 ms pauses, and variant A gets four with 10 ms pauses.
    if (variant == Variant::A) plan.items.push_back(PauseItem(pause, StampPlus(stamp, 2)));
    return plan;
}

}  // namespace

int InsertedPauseMs(Variant variant) {
    return variant == Variant::A ? kVariantAPauseMs : kVariantBPauseMs;
}

int InsertStamp(std::uint64_t tick_ms) {
    // For example, a tick of 0x100000005 gives stamp 5.
    return static_cast<int>(static_cast<std::uint32_t>(tick_ms & 0xFFFFFFFFu));
}

std::optional<InsertPlan> PlanClickInsert(int command, int selected, int stamp, Variant variant) {
    for (const ClickButton& button : kClickButtons)
        if (button.command == command)
            return PlanAction(macroevent::kMousePress, macroevent::kMouseRelease, button.bit, button.name,
                              selected, stamp, variant);
    return std::nullopt;
}

InsertPlan PlanKeyInsert(int code, const std::string& name, int selected, int stamp, Variant variant) {
    return PlanAction(macroevent::kKeyPress, macroevent::kKeyRelease, code, name, selected, stamp, variant);
}

InsertPlan PlanPauseInsert(int selected, int stamp, Variant variant) {
    InsertPlan plan;
    // Unlike a click or key action, the pause takes the selected item's own position, which pushes
    // that item down.
    plan.position = selected < 0 ? -1 : selected;
    plan.items.push_back(PauseItem(InsertedPauseMs(variant), stamp));
    return plan;
}

void ApplyInsert(std::vector<EventItem>& list, const InsertPlan& plan) {
    // A position of -1 or one past the end appends instead of failing. With 5 items, position 5 is
    // not past the end and inserts at end() through the second path.
    if (plan.position < 0 || plan.position > static_cast<int>(list.size())) {
        list.insert(list.end(), plan.items.begin(), plan.items.end());
        return;
    }
    list.insert(list.begin() + plan.position, plan.items.begin(), plan.items.end());
}

}  // namespace tarnwick::macros

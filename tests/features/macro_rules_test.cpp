// The macro page's rules without a window: insert groups and stamps, moves, the settings clamps
// and the entry count the mouse can hold.
#include <gtest/gtest.h>

#include "features/macros/macro_capacity.h"
#include "features/macros/macro_insert.h"
#include "features/macros/macro_moves.h"
#include "features/macros/macro_settings.h"

namespace tarnwick::macros {
namespace {

// Values run 1 to count, so after a move the list of values shows the new order directly.
std::vector<EventItem> Numbered(int count) {
    std::vector<EventItem> list;
    for (int i = 0; i < count; ++i) list.push_back(PauseItem(i + 1, i));
    return list;
}

// Reduces a list to its value fields so order can be compared as plain ints.
std::vector<int> Values(const std::vector<EventItem>& list) {
    std::vector<int> values;
    for (const EventItem& item : list) values.push_back(item.value);
    return values;
}

// Each click command sets its own button bit: LB 1, MB 4, RB 2. Variant A brackets the down and up
// items with 10 ms pauses for four items; variant B has one 50 ms pause for three.
TEST(MacroInsertTest, ClickGroupsCarryTheirButtonAndStamps) {
    struct Case {
        int command;
        const char* name;
        int bit;
    };
    for (const Case c : {Case{kInsertLeftClickCommand, "LB", 1}, Case{kInsertMiddleClickCommand, "MB", 4},
                         Case{kInsertRightClickCommand, "RB", 2}}) {
        // Both button items carry the given stamp 5000, and the pauses take 5001 and 5002. A
        // selection of -1 keeps position -1.
        const std::optional<InsertPlan> a = PlanClickInsert(c.command, -1, 5000, Variant::A);
        ASSERT_TRUE(a) << c.command;
        const std::vector<EventItem> expected_a = {
            {std::string("↓  ") + c.name, 4, c.bit, 5000},
            {"10 ms", 1, 10, 5001},
            {std::string("↑  ") + c.name, 5, c.bit, 5000},
            {"10 ms", 1, 10, 5002},
        };
        EXPECT_EQ(a->items, expected_a) << c.command;
        EXPECT_EQ(a->position, -1);
        // Selected index 2 gives position 3, just after the selection.
        const std::optional<InsertPlan> b = PlanClickInsert(c.command, 2, 5000, Variant::B);
        ASSERT_TRUE(b);
        const std::vector<EventItem> expected_b = {
            {std::string("↓  ") + c.name, 4, c.bit, 5000},
            {"50 ms", 1, 50, 5001},
            {std::string("↑  ") + c.name, 5, c.bit, 5000},
        };
        EXPECT_EQ(b->items, expected_b) << c.command;
        EXPECT_EQ(b->position, 3);
    }
    // A command that is not a click gives no plan.
    EXPECT_FALSE(PlanClickInsert(kInsertKeyCommand, -1, 1, Variant::A));
}

// Key groups use types 2 and 3 with the key code as value, unlike clicks' 4 and 5. Inserted after
// index 0, they occupy indices 1 to 4, and the list grows from 3 to 7 items.
TEST(MacroInsertTest, KeyGroupAfterTheSelectedEvent) {
    std::vector<EventItem> list = Numbered(3);
    const InsertPlan plan = PlanKeyInsert(65, "A", 0, 77, Variant::A);
    ApplyInsert(list, plan);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].value, 1);
    EXPECT_EQ(list[1], (EventItem{"↓  A", 2, 65, 77}));
    EXPECT_EQ(list[2], (EventItem{"10 ms", 1, 10, 78}));
    EXPECT_EQ(list[3], (EventItem{"↑  A", 3, 65, 77}));
    EXPECT_EQ(list[4], (EventItem{"10 ms", 1, 10, 79}));
    EXPECT_EQ(Values(list).back(), 3);
}

// A pause goes in at the selected index, ahead of the selection, while key and click groups go
// after it. A selection of -1 appends.
TEST(MacroInsertTest, PauseGoesAheadOfTheSelectionOrAtTheEnd) {
    for (Variant variant : {Variant::A, Variant::B}) {
        const int pause = variant == Variant::A ? 10 : 50;
        std::vector<EventItem> list = Numbered(3);
        ApplyInsert(list, PlanPauseInsert(1, 9, variant));
        EXPECT_EQ(Values(list), (std::vector<int>{1, pause, 2, 3}));
        EXPECT_EQ(list[1].stamp, 9);
        EXPECT_EQ(list[1].desc, std::to_string(pause) + " ms");
        ApplyInsert(list, PlanPauseInsert(-1, 10, variant));
        EXPECT_EQ(Values(list).back(), pause);
    }
}

// The tick is cut to its low 32 bits and read as signed: 0x1'0000'0005 gives 5, 0xFFFFFFFF gives
// -1. Pause stamps are stamp+1 and stamp+2, so -1 wraps to 0 and 1.
TEST(MacroInsertTest, StampIsTheLowHalfOfTheTickAndWraps) {
    EXPECT_EQ(InsertStamp(0x1'0000'0005ull), 5);
    const int stamp = InsertStamp(0xFFFF'FFFFull);
    EXPECT_EQ(stamp, -1);
    const InsertPlan plan = PlanKeyInsert(65, "A", -1, stamp, Variant::A);
    EXPECT_EQ(plan.items[1].stamp, 0);
    EXPECT_EQ(plan.items[3].stamp, 1);
}

// The limit sits between 199 and 200.
TEST(MacroInsertTest, MenuOpensUpTo199Items) {
    EXPECT_TRUE(InsertMenuAllowed(0));
    EXPECT_TRUE(InsertMenuAllowed(199));
    EXPECT_FALSE(InsertMenuAllowed(200));
}

// On four items, top moves index 2 to 0, up and down swap with a neighbour, and bottom moves to
// the end.
TEST(MacroMoveTest, MovesAndTheMovesThatChangeNothing) {
    struct Case {
        int command;
        int selected;
        std::vector<int> after;  // empty: no move
    };
    const Case cases[] = {
        {kMoveTopCommand, 2, {3, 1, 2, 4}},
        {kMoveTopCommand, 0, {}},
        {kMoveUpCommand, 2, {1, 3, 2, 4}},
        {kMoveUpCommand, 0, {}},
        {kMoveDownCommand, 1, {1, 3, 2, 4}},
        {kMoveDownCommand, 3, {}},
        {kMoveBottomCommand, 1, {1, 3, 4, 2}},
        {kMoveBottomCommand, 3, {}},
        {kMoveUpCommand, -1, {}},
        {kMoveDownCommand, 4, {}},
    };
    for (const Case& c : cases) {
        std::vector<EventItem> list = Numbered(4);
        const std::optional<MoveStep> step = PlanMove(c.command, c.selected, 4);
        // A step exists exactly when the case expects a changed order: none at the edge or outside
        // 0 to 3.
        ASSERT_EQ(step.has_value(), !c.after.empty()) << c.command << " at " << c.selected;
        if (!step) continue;
        ApplyMove(list, *step);
        EXPECT_EQ(Values(list), c.after) << c.command << " at " << c.selected;
        // Values are index + 1, so the moved item's value is selected + 1 wherever it lands.
        EXPECT_EQ(list[step->to].value, c.selected + 1) << "the moved item ends where the step says";
    }
}

// Delay is kept within 1 to 10000. Play count is capped at 999 for device type 1 and 255 for 201.
// The flag is true only when the value changed. "12ab" gives 12 unflagged; empty, 0 and -4 give 1
// flagged.
TEST(MacroSettingsTest, CommittedFieldsAreClamped) {
    struct Case {
        const char* text;
        int device_type;
        ClampedField delay;
        ClampedField play;
    };
    const Case cases[] = {
        {"", 1, {1, true}, {1, true}},
        {"0", 1, {1, true}, {1, true}},
        {"5000", 1, {5000, false}, {999, true}},
        {"5000", 201, {5000, false}, {255, true}},
        {"200", 200, {200, false}, {200, false}},
        {"20000", 1, {10000, true}, {999, true}},
        {"12ab", 1, {12, false}, {12, false}},
        {"-4", 1, {1, true}, {1, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampDelayTime(c.text), c.delay) << c.text;
        EXPECT_EQ(ClampPlayTimes(c.text, c.device_type), c.play) << c.text << " type " << c.device_type;
    }
}

// Fields the page does not edit, such as the name, come from the stored record. An empty fixed
// delay becomes 10, delay none gives 0 whatever is typed, and a play mode other than kPlayCount
// gives 1. Typed values are clamped: 99999 to 10000, and 600 with device type 250 to 255.
TEST(MacroSettingsTest, RecordFollowsTheRadiosAndFillsEmptyFields) {
    MacroRecord stored;
    stored.macro_id = 4;
    stored.name = "Keep";
    const MacroRecord fixed = SettingsRecord(stored, PageSettings{kDelayFixed, "", kPlayCount, ""}, 1);
    EXPECT_EQ(fixed.name, "Keep");
    EXPECT_EQ(fixed.delay_type, kDelayFixed);
    EXPECT_EQ(fixed.delay_time, 10);
    EXPECT_EQ(fixed.play_times, 1);
    const MacroRecord other = SettingsRecord(stored, PageSettings{kDelayNone, "500", kPlayMode2, "7"}, 1);
    EXPECT_EQ(other.delay_time, 0);
    EXPECT_EQ(other.play_type, kPlayMode2);
    EXPECT_EQ(other.play_times, 1);
    const MacroRecord typed =
        SettingsRecord(stored, PageSettings{kDelayFixed, "99999", kPlayCount, "600"}, 250);
    EXPECT_EQ(typed.delay_time, 10000);
    EXPECT_EQ(typed.play_times, 255);
}

MacroEventRecord Event(int type, int value) {
    MacroEventRecord record;
    record.type = type;
    record.value = value;
    return record;
}

// Each entry is a key event followed by a pause, and the pause adds nothing to the count, so
// needed equals entries. Up to 101 fit; 102 does not.
TEST(MacroCapacityTest, OneHundredAndOneEntriesFitAndOneMoreDoesNot) {
    EXPECT_EQ(kMouseMacroEntries, 101);
    for (int entries : {0, 1, 100, 101, 102, 150}) {
        std::vector<MacroEventRecord> events;
        for (int i = 0; i < entries; ++i) {
            events.push_back(Event(i % 2 == 0 ? 2 : 3, 65));
            events.push_back(Event(1, 10));  // pauses fold into the entry before them
        }
        const MacroFit fit = MacroFitOfEvents(events, Variant::A);
        EXPECT_EQ(fit.needed, entries);
        EXPECT_EQ(fit.fits, entries <= 101) << entries;
    }
}

// The lookup wraps each text number in angle brackets, so the expected strings show which texts
// are used and where the counts go. The fit is: not fitting, 130 needed, 101 allowed.
TEST(MacroCapacityTest, MessagesNameBothCountsInTheirPlaces) {
    const MacroFit fit{false, 130, 101};
    const TextLookup texts = [](int number) { return "<" + std::to_string(number) + ">"; };
    EXPECT_EQ(MacroTooLongMessage(texts, fit), "<1200>\n<1210>: 101\n<1211>: 130");
    EXPECT_EQ(MacroEntryCountText(texts, fit), "<1201>: 130 / 101");
}

}  // namespace
}  // namespace tarnwick::macros

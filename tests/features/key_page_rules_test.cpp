/*
 * Checks the plain-value rules behind the key assignment page. These cover which selector a stored
 * row marks and what each selector picks, which button is protected, how modifier toggles become
 * bits and text, how the key panel composes an assignment, and how repeat fields are bounded. Each
 * function takes values and returns a result, so the tests need no store or window.
 */
#include "features/keys/key_page_rules.h"

#include <gtest/gtest.h>

#include "features/keys/key_function_model.h"

namespace tarnwick::keys {
namespace {

using By = SelectorPick::By;

// Every row is for key 3 of profile 1. Only the group and values vary.
KeyFunction Row(int type, int value, int value2 = 0) {
    KeyFunction row;
    row.profile = 1;
    row.key_code = 3;
    row.macro_type = type;
    row.macro_value = value;
    row.macro_value2 = value2;
    return row;
}

// At rest, the Mouse, Media, Macro and Shortcut selectors pick by list index. DPI and Special use
// Keep, leaving their current choice as it is.
TEST(KeyPageSelectors, RestingStateMarksMouseActionsAndLeavesDpiAndSpecialAlone) {
    const SelectorView view = RestingSelectors();
    EXPECT_EQ(view.marked, Selector::Mouse);
    EXPECT_FALSE(view.disabled);
    EXPECT_EQ(view.pick(Selector::Mouse), (SelectorPick{By::Index, 0}));
    EXPECT_EQ(view.pick(Selector::Media), (SelectorPick{By::Index, 3}));
    EXPECT_EQ(view.pick(Selector::Macro), (SelectorPick{By::Index, 0}));
    EXPECT_EQ(view.pick(Selector::Shortcut), (SelectorPick{By::Index, 2}));
    EXPECT_EQ(view.pick(Selector::Dpi).by, By::Keep);
    EXPECT_EQ(view.pick(Selector::Special).by, By::Keep);
}

// The row's group selector picks the entry whose data equals macro_value (7 here), while Mouse
// stays at resting index 0. GroupOfSelector maps each selector back to its group.
TEST(KeyPageSelectors, AStoredRowMarksTheSelectorOfItsGroup) {
    struct Case {
        int group;
        Selector selector;
    };
    const Case cases[] = {
        {keygroup::kMouse, Selector::Mouse}, {keygroup::kMedia, Selector::Media},
        {keygroup::kMacro, Selector::Macro}, {keygroup::kShortcut, Selector::Shortcut},
        {keygroup::kDpi, Selector::Dpi},     {keygroup::kSpecial, Selector::Special},
    };
    for (const Case& c : cases) {
        const KeyFunction row = Row(c.group, 7);
        const SelectorView view = SelectorsForRow(&row);
        EXPECT_EQ(view.marked, c.selector) << c.group;
        EXPECT_EQ(view.pick(c.selector), (SelectorPick{By::Data, 7})) << c.group;
        EXPECT_FALSE(view.disabled) << c.group;
        if (c.selector != Selector::Mouse) {
            EXPECT_EQ(view.pick(Selector::Mouse), (SelectorPick{By::Index, 0})) << c.group;
        }
        EXPECT_EQ(GroupOfSelector(c.selector), c.group);
    }
}

TEST(KeyPageSelectors, KeyboardRepeatUnknownAndMissingRowsShowTheRestingState) {
    const KeyFunction keyboard = Row(keygroup::kKeyboard, 0x04, 0x01);
    const KeyFunction repeat = Row(keygroup::kRepeat, 50, 3);
    const KeyFunction unknown = Row(42, 1);
    // The keyboard and repeat groups have no selector here, so they, like unknown groups and a
    // null row, show the resting view.
    for (const KeyFunction* row : {&keyboard, &repeat, &unknown, static_cast<const KeyFunction*>(nullptr)}) {
        const SelectorView view = SelectorsForRow(row);
        const SelectorView resting = RestingSelectors();
        EXPECT_EQ(view.marked, resting.marked);
        EXPECT_EQ(view.picks, resting.picks);
        EXPECT_FALSE(view.disabled);
    }
}

// A disabled row sets the disabled flag and marks nothing, and the picks stay at their resting
// values.
TEST(KeyPageSelectors, ADisabledButtonChecksTheDisableButtonAndMarksNoSelector) {
    const KeyFunction row = Row(keygroup::kDisabled, 1);
    const SelectorView view = SelectorsForRow(&row);
    EXPECT_TRUE(view.disabled);
    EXPECT_FALSE(view.marked.has_value());
    EXPECT_EQ(view.pick(Selector::Mouse), (SelectorPick{By::Index, 0}));
}

TEST(KeyPageRules, OnlyTheFirstButtonIsProtected) {
    EXPECT_TRUE(IsProtectedButton(0));
    for (int key_code : {1, 2, 5, 20}) EXPECT_FALSE(IsProtectedButton(key_code)) << key_code;
}

// Ctrl is 0x01, Shift 0x02, Alt 0x04 and Win 0x08. The text always lists Shift, Ctrl, Win, Alt in
// that order, joined by "+ ", whatever order the bits have.
TEST(KeyPanel, ModifierTextAndBitsFollowThePanelOrder) {
    struct Case {
        KeyPanelToggles toggles;
        int bits;
        const char* text;
    };
    const Case cases[] = {
        {{}, 0x00, ""},
        {{.win = true}, 0x08, "Win"},
        {{.ctrl = true, .shift = true}, 0x03, "Shift+ Ctrl"},
        {{.ctrl = true, .win = true, .alt = true, .shift = true}, 0x0F, "Shift+ Ctrl+ Win+ Alt"},
        {{.ctrl = true, .alt = true}, 0x05, "Ctrl+ Alt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModifierBits(c.toggles), c.bits) << c.text;
        EXPECT_EQ(ModifierText(c.bits), c.text);
    }
}

// With no toggle and usage 0, there is nothing to store, even if the field shows text. Otherwise
// the description joins the modifier text and the key text with " + ". A captured modifier key
// keeps its usage with bits 0.
TEST(KeyPanel, ComposedAssignments) {
    struct Case {
        const char* what;
        KeyPanelToggles toggles;
        std::string key_text;
        int usage;
        std::optional<KeyPanelAssignment> expected;
    };
    const Case cases[] = {
        {"nothing captured, no toggle", {}, "", 0, std::nullopt},
        {"initial field text alone stores nothing", {}, "Press a key", 0, std::nullopt},
        {"Win alone", {.win = true}, "", 0, KeyPanelAssignment{0, 0x08, "Win"}},
        {"Win with the initial text",
         {.win = true},
         "Press a key",
         0,
         KeyPanelAssignment{0, 0x08, "Win + Press a key"}},
        {"key alone", {}, "A", 0x04, KeyPanelAssignment{0x04, 0, "A"}},
        {"Shift and Ctrl with a key",
         {.ctrl = true, .shift = true},
         "A",
         0x04,
         KeyPanelAssignment{0x04, 0x03, "Shift+ Ctrl + A"}},
        {"Windows key captured alone", {}, "Windows", 0xE3, KeyPanelAssignment{0xE3, 0, "Windows"}},
    };
    for (const Case& c : cases) {
        const std::optional<KeyPanelAssignment> got = ComposeKeyPanel(c.toggles, c.key_text, c.usage);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->usage, c.expected->usage) << c.what;
        EXPECT_EQ(got->bits, c.expected->bits) << c.what;
        EXPECT_EQ(got->description, c.expected->description) << c.what;
    }
}

// The first field is bounded to 5..255 and the second to 0..255. A nullopt shown value means the
// text stays as typed. The number comes from leading digits, so "12abc" stays as typed and counts
// as 12, while empty text shows as "5".
TEST(RepeatPanel, FieldsAreBoundedWhenTheyLoseTheFocus) {
    struct Case {
        RepeatField field;
        const char* typed;
        std::optional<std::string> shown;  // nothing: left as typed
        int number;
    };
    const Case cases[] = {
        {RepeatField::First, "3", "5", 5},
        {RepeatField::First, "4", "5", 5},
        {RepeatField::First, "5", std::nullopt, 5},
        {RepeatField::First, "300", "255", 255},
        {RepeatField::First, "", "5", 5},
        {RepeatField::First, "12abc", std::nullopt, 12},
        {RepeatField::Second, "0", std::nullopt, 0},
        {RepeatField::Second, "300", "255", 255},
        {RepeatField::Second, "255", std::nullopt, 255},
        {RepeatField::Second, "-4", "0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampedRepeatText(c.field, c.typed), c.shown) << c.typed;
        EXPECT_EQ(RepeatFieldNumber(c.field, c.typed), c.number) << c.typed;
    }
}

}  // namespace
}  // namespace tarnwick::keys

/*
 * Checks how DecodeKeyStroke turns an evdev key code, an action and the Num Lock state into a
 * RawKeyEvent with a code and a name. It also updates a ModifierState passed by reference. An
 * optional KeyLabels from XkbLayoutLabels changes the names but never the codes. The tests are
 * table-driven, and each case carries a description that tags its failures. Later tests check
 * VirtualKeyToHid on the decoded codes, group switching in XkbLayoutLabels, and that the key name
 * table round-trips through FindKey and KeyNameOf.
 */
#include "features/keys/key_decoder.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "device/key_tables.h"
#include "features/keys/key_names.h"
#include "features/keys/key_positions.h"
#include "features/keys/xkb_layout_labels.h"

namespace tarnwick::keys {
namespace {

// Each call uses a fresh ModifierState, so nothing carries over between calls. The defaults are
// press, Num Lock on and no layout labels.
RawKeyEvent Decode(int evdev_code, int action = kRawActionPress, bool num_lock = true,
                   const KeyLabels* labels = nullptr) {
    ModifierState modifiers;
    return DecodeKeyStroke({evdev_code, action, num_lock}, modifiers, labels);
}

// One expectation: what labels the failure message, and code and name are the expected event
// fields.
struct NamedCase {
    const char* what;
    int evdev_code;
    int code;
    const char* name;
};

// Compares the whole event, including kind and action, for both press and release. The code and
// name of these keys do not depend on the action.
TEST(KeyDecoder, KeysWithFixedNames) {
    const NamedCase cases[] = {
        {"left shift", KEY_LEFTSHIFT, 160, "Shift"},
        {"right shift", KEY_RIGHTSHIFT, 161, "RShift"},
        {"left ctrl", KEY_LEFTCTRL, 162, "Ctrl"},
        {"right ctrl", KEY_RIGHTCTRL, 163, "RCtrl"},
        {"left alt", KEY_LEFTALT, 164, "Alt"},
        {"right alt", KEY_RIGHTALT, 165, "RAlt"},
        {"left windows", KEY_LEFTMETA, 91, "Windows"},
        {"right windows", KEY_RIGHTMETA, 92, "RWindows"},
        {"application", KEY_COMPOSE, 93, "Application"},
        {"print screen", KEY_SYSRQ, 44, "Print Screen"},
        {"pause", KEY_PAUSE, 19, "Pause"},
        {"num lock", KEY_NUMLOCK, 144, "Num Lock"},
        {"keypad enter", KEY_KPENTER, 108, "Num Enter"},
        {"yen", KEY_YEN, 137, "\xEF\xBF\xA5"},
    };
    for (const NamedCase& c : cases) {
        for (const int action : {kRawActionPress, kRawActionRelease}) {
            const RawKeyEvent event = Decode(c.evdev_code, action);
            EXPECT_EQ(event, (RawKeyEvent{kRawKindKeyboard, action, c.code, c.name}))
                << c.what << " action " << action;
        }
    }
}

// Only presses are decoded here. Without a layout, a letter or digit takes its table name, and its
// code is the ASCII of its uppercase character, so KEY_Q gives 'Q'.
TEST(KeyDecoder, OtherKeysTakeTheirSystemNames) {
    const NamedCase cases[] = {
        {"escape", KEY_ESC, 0x1B, "Esc"},
        {"main enter", KEY_ENTER, 0x0D, "Enter"},
        {"backspace", KEY_BACKSPACE, 0x08, "Backspace"},
        {"space", KEY_SPACE, 0x20, "Space"},
        {"caps lock", KEY_CAPSLOCK, 0x14, "Caps Lock"},
        {"F1", KEY_F1, 0x70, "F1"},
        {"F12", KEY_F12, 0x7B, "F12"},
        {"F13", KEY_F13, 0x7C, "F13"},
        {"F24", KEY_F24, 0x87, "F24"},
        {"home of the navigation block", KEY_HOME, 0x24, "Home"},
        {"up arrow", KEY_UP, 0x26, "Up"},
        {"delete of the navigation block", KEY_DELETE, 0x2E, "Delete"},
        {"keypad divide", KEY_KPSLASH, 0x6F, "Num /"},
        {"keypad multiply", KEY_KPASTERISK, 0x6A, "Num *"},
        {"keypad minus", KEY_KPMINUS, 0x6D, "Num -"},
        {"keypad plus", KEY_KPPLUS, 0x6B, "Num +"},
        {"letter without a layout", KEY_Q, 'Q', "Q"},
        {"digit without a layout", KEY_0, '0', "0"},
        {"minus without a layout", KEY_MINUS, 0xBD, "-"},
        {"key beside left shift", KEY_102ND, 0xE2, "<"},
    };
    for (const NamedCase& c : cases) {
        const RawKeyEvent event = Decode(c.evdev_code);
        EXPECT_EQ(event.code, c.code) << c.what;
        EXPECT_EQ(event.name, c.name) << c.what;
    }
}

// Num Lock changes only the name and never the code: KEY_KP7 is 103 both as "Home" and as "Num 7".
// KEY_KP5 keeps "Num 5" either way.
TEST(KeyDecoder, KeypadFollowsNumLock) {
    struct Case {
        int evdev_code;
        int code;
        const char* name_num_lock_off;
        const char* name_num_lock_on;
    };
    const Case cases[] = {
        {KEY_KP7, 103, "Home", "Num 7"},       {KEY_KP8, 104, "Up", "Num 8"},
        {KEY_KP9, 105, "Page Up", "Num 9"},    {KEY_KP4, 100, "Left", "Num 4"},
        {KEY_KP5, 101, "Num 5", "Num 5"},      {KEY_KP6, 102, "Right", "Num 6"},
        {KEY_KP1, 97, "End", "Num 1"},         {KEY_KP2, 98, "Down", "Num 2"},
        {KEY_KP3, 99, "Page Down", "Num 3"},   {KEY_KP0, 96, "Insert", "Num 0"},
        {KEY_KPDOT, 110, "Delete", "Num Del"},
    };
    for (const Case& c : cases) {
        // Num Lock off is tried with a press and on with a release, so the action is shown to play
        // no part in the name.
        const RawKeyEvent off = Decode(c.evdev_code, kRawActionPress, false);
        EXPECT_EQ(off.code, c.code) << c.name_num_lock_off;
        EXPECT_EQ(off.name, c.name_num_lock_off);
        const RawKeyEvent on = Decode(c.evdev_code, kRawActionRelease, true);
        EXPECT_EQ(on.code, c.code) << c.name_num_lock_on;
        EXPECT_EQ(on.name, c.name_num_lock_on);
    }
    // The keypad Enter does not follow Num Lock; the main Enter is never remapped.
    EXPECT_EQ(Decode(KEY_KPENTER, kRawActionPress, false).code, 108);
    EXPECT_EQ(Decode(KEY_ENTER, kRawActionPress, false).code, 13);
}

// bits_before and bits_after are the ModifierState::bits() values expected around one stroke.
struct Step {
    int evdev_code;
    int action;
    int code;
    int bits_before;
    int bits_after;
};

// The bits seen are left Ctrl 0x01, left Shift 0x02, left Alt 0x04, a shared Windows bit 0x08,
// right Ctrl 0x10, right Shift 0x20 and right Alt 0x40. Trace for right Shift while left Shift is
// held: 0 becomes 0x02, then 0x22, then 0x02 when the right key is released, then 0.
TEST(KeyDecoder, ModifierSidesComeFromTheKeyCode) {
    constexpr int P = kRawActionPress;
    constexpr int R = kRawActionRelease;
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    };
    const Sequence sequences[] = {
        {"left shift alone", {{KEY_LEFTSHIFT, P, 160, 0, 0x02}, {KEY_LEFTSHIFT, R, 160, 0x02, 0}}},
        {"right shift alone", {{KEY_RIGHTSHIFT, P, 161, 0, 0x20}, {KEY_RIGHTSHIFT, R, 161, 0x20, 0}}},
        // Asking which shift is down would report the left one here; the key itself says right.
        {"right shift while left shift is held",
         {{KEY_LEFTSHIFT, P, 160, 0, 0x02},
          {KEY_RIGHTSHIFT, P, 161, 0x02, 0x22},
          {KEY_RIGHTSHIFT, R, 161, 0x22, 0x02},
          {KEY_LEFTSHIFT, R, 160, 0x02, 0}}},
        {"left ctrl", {{KEY_LEFTCTRL, P, 162, 0, 0x01}, {KEY_LEFTCTRL, R, 162, 0x01, 0}}},
        {"right ctrl", {{KEY_RIGHTCTRL, P, 163, 0, 0x10}, {KEY_RIGHTCTRL, R, 163, 0x10, 0}}},
        {"both ctrl keys, left let go first",
         {{KEY_LEFTCTRL, P, 162, 0, 0x01},
          {KEY_RIGHTCTRL, P, 163, 0x01, 0x11},
          {KEY_LEFTCTRL, R, 162, 0x11, 0x10},
          {KEY_RIGHTCTRL, R, 163, 0x10, 0}}},
        {"left alt", {{KEY_LEFTALT, P, 164, 0, 0x04}, {KEY_LEFTALT, R, 164, 0x04, 0}}},
        {"right alt", {{KEY_RIGHTALT, P, 165, 0, 0x40}, {KEY_RIGHTALT, R, 165, 0x40, 0}}},
        {"left windows", {{KEY_LEFTMETA, P, 91, 0, 0x08}, {KEY_LEFTMETA, R, 91, 0x08, 0}}},
        {"right windows", {{KEY_RIGHTMETA, P, 92, 0, 0x08}, {KEY_RIGHTMETA, R, 92, 0x08, 0}}},
        // One bit serves both Windows keys: letting go of either clears it.
        {"both windows keys",
         {{KEY_LEFTMETA, P, 91, 0, 0x08},
          {KEY_RIGHTMETA, P, 92, 0x08, 0x08},
          {KEY_LEFTMETA, R, 91, 0x08, 0},
          {KEY_RIGHTMETA, R, 92, 0, 0}}},
        {"a letter leaves the bits alone", {{KEY_A, P, 'A', 0, 0}, {KEY_A, R, 'A', 0, 0}}},
    };
    for (const Sequence& sequence : sequences) {
        // A fresh state for each sequence keeps the bits from one sequence out of the next.
        ModifierState modifiers;
        for (const Step& step : sequence.steps) {
            EXPECT_EQ(modifiers.bits(), step.bits_before) << sequence.what << ", key " << step.evdev_code;
            const RawKeyEvent event =
                DecodeKeyStroke({step.evdev_code, step.action, true}, modifiers, nullptr);
            EXPECT_EQ(event.code, step.code) << sequence.what;
            EXPECT_EQ(event.action, step.action) << sequence.what;
            EXPECT_EQ(modifiers.bits(), step.bits_after) << sequence.what << ", key " << step.evdev_code;
        }
    }
}

// Keys without a code still decode as keyboard events, with code 0 and an empty name. They leave
// modifiers alone, so the preset kLeftAlt bit survives. 600 is a number beyond the tested key
// constants.
TEST(KeyDecoder, KeysWithoutACodeGiveNoName) {
    ModifierState modifiers;
    modifiers.Set(ModifierState::kLeftAlt);
    for (const int evdev_code : {KEY_BRIGHTNESSUP, KEY_VOLUMEUP, KEY_RESERVED, KEY_RO, 600}) {
        const RawKeyEvent event = DecodeKeyStroke({evdev_code, kRawActionPress, true}, modifiers, nullptr);
        EXPECT_EQ(event.kind, kRawKindKeyboard) << evdev_code;
        EXPECT_EQ(event.code, 0) << evdev_code;
        EXPECT_TRUE(event.name.empty()) << evdev_code;
    }
    EXPECT_EQ(modifiers.bits(), ModifierState::kLeftAlt);
}

TEST(KeyDecoder, ProcessModifierStateIsOneObject) {
    // Comparing addresses shows that every call returns the same object.
    EXPECT_EQ(&ProcessModifierState(), &ProcessModifierState());
}

// Every key of a full 105-key keyboard gets a name and a code the mouse can be given, except
// the keypad Enter, which has no usage of its own.
TEST(KeyDecoder, EveryKeyOfA105KeyKeyboardIsNamedAndHasAUsage) {
    // The contiguous run KEY_ESC to KEY_KPDOT gives 83 keys, and the 22 listed keys bring the
    // count to 105. The ASSERT stops the test if the count differs.
    std::vector<int> positions;
    for (int code = KEY_ESC; code <= KEY_KPDOT; ++code) positions.push_back(code);
    for (const int code : {KEY_102ND, KEY_F11,      KEY_F12,       KEY_KPENTER,  KEY_RIGHTCTRL, KEY_KPSLASH,
                           KEY_SYSRQ, KEY_RIGHTALT, KEY_HOME,      KEY_UP,       KEY_PAGEUP,    KEY_LEFT,
                           KEY_RIGHT, KEY_END,      KEY_DOWN,      KEY_PAGEDOWN, KEY_INSERT,    KEY_DELETE,
                           KEY_PAUSE, KEY_LEFTMETA, KEY_RIGHTMETA, KEY_COMPOSE})
        positions.push_back(code);
    ASSERT_EQ(positions.size(), 105u);
    std::set<int> codes;
    for (const int position : positions) {
        // Each key is decoded with Num Lock off and on. Keypad codes do not follow Num Lock, so
        // the set reaches 105 only if every key has one code of its own.
        for (const bool num_lock : {false, true}) {
            const RawKeyEvent event = Decode(position, kRawActionPress, num_lock);
            EXPECT_FALSE(event.name.empty()) << "key " << position;
            codes.insert(event.code);
            // 108 is the keypad Enter code, which the comment above exempts from having a usage.
            if (event.code == 108) continue;
            EXPECT_NE(VirtualKeyToHid(event.code), 0) << "key " << position << " code " << event.code;
        }
    }
    EXPECT_EQ(codes.size(), 105u);  // no two keys share a code
}

TEST(KeyDecoder, YenKeyHasItsOwnCodeAndUsage) {
    const RawKeyEvent event = Decode(KEY_YEN);
    EXPECT_EQ(event.code, 137);
    EXPECT_EQ(VirtualKeyToHid(event.code), 0x89);
}

// Passes "evdev" and "pc105" with the layout as the third field and the last two fields empty. A
// null result means the keymap could not be built.
class LayoutLabels : public ::testing::Test {
  protected:
    static std::unique_ptr<XkbLayoutLabels> Layout(const char* layout) {
        return XkbLayoutLabels::Create({"evdev", "pc105", layout, "", ""});
    }
};

// Names come from the layout's labels but codes follow the physical position: KEY_MINUS keeps code
// 0xBD and usage 0x2D under the German layout.
TEST_F(LayoutLabels, GermanLayoutNamesCharacterKeysByItsLabels) {
    const std::unique_ptr<XkbLayoutLabels> german = Layout("de");
    ASSERT_NE(german, nullptr);
    const RawKeyEvent sharp_s = Decode(KEY_MINUS, kRawActionPress, true, german.get());
    EXPECT_EQ(sharp_s.name, "\xC3\x9F");  // ß
    EXPECT_EQ(sharp_s.code, 0xBD);
    EXPECT_EQ(VirtualKeyToHid(sharp_s.code), 0x2D);
    // Codes follow the key's position: the key a German keyboard labels Z keeps the code of Y.
    const RawKeyEvent z = Decode(KEY_Y, kRawActionPress, true, german.get());
    EXPECT_EQ(z.name, "Z");
    EXPECT_EQ(z.code, 'Y');
    EXPECT_EQ(Decode(KEY_SEMICOLON, kRawActionPress, true, german.get()).name, "\xC3\x96");  // Ö
    EXPECT_EQ(Decode(KEY_GRAVE, kRawActionPress, true, german.get()).name, "^");             // a dead key
    EXPECT_EQ(Decode(KEY_102ND, kRawActionPress, true, german.get()).name, "<");
    // Keys with fixed names keep them.
    EXPECT_EQ(Decode(KEY_RIGHTALT, kRawActionPress, true, german.get()).name, "RAlt");
    EXPECT_EQ(Decode(KEY_KP7, kRawActionPress, false, german.get()).name, "Home");
}

// For every key from KEY_ESC to KEY_KPDOT, the US labels give the same names as decoding with no
// labels at all.
TEST_F(LayoutLabels, UsLayoutGivesTheTableNames) {
    const std::unique_ptr<XkbLayoutLabels> us = Layout("us");
    ASSERT_NE(us, nullptr);
    for (int position = KEY_ESC; position <= KEY_KPDOT; ++position) {
        const RawKeyEvent plain = Decode(position);
        EXPECT_EQ(Decode(position, kRawActionPress, true, us.get()).name, plain.name) << "key " << position;
    }
}

// Label reads the active group. SetGroup(1) picks the second layout in "us,de", and a group
// outside the keymap falls back to the first.
TEST_F(LayoutLabels, GroupSelectsTheLayout) {
    const std::unique_ptr<XkbLayoutLabels> both = Layout("us,de");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Label(KEY_MINUS), "-");
    both->SetGroup(1);
    EXPECT_EQ(both->Label(KEY_MINUS), "\xC3\x9F");
    both->SetGroup(7);  // a group the keymap does not have: the first layout
    EXPECT_EQ(both->Label(KEY_MINUS), "-");
}

TEST_F(LayoutLabels, UnknownLayoutDoesNotCompile) {
    EXPECT_EQ(Layout("no-such-layout"), nullptr);
}

// Every table name is unique and found by FindKey under its own name, and KeyNameOf maps its
// virtual key back to that name. FindKey also accepts other spellings and letter case, so "page
// up" gives "Page Up" with code 33.
TEST(KeyNameTable, NamesRoundTripAndOldNamesStillWork) {
    std::set<std::string> seen;
    for (const std::string& name : KeyNames()) {
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        const std::optional<NamedKey> key = FindKey(name);
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(key->name, name);
        EXPECT_EQ(KeyNameOf(key->virtual_key), name);
    }
    const std::map<std::string, std::pair<std::string, int>> lookups = {
        {"win", {"Windows", 91}},     {"RWin", {"RWindows", 92}},       {"windows", {"Windows", 91}},
        {"page up", {"Page Up", 33}}, {"NUMENTER", {"Num Enter", 108}}, {"rshift", {"RShift", 161}},
    };
    for (const auto& [typed, expected] : lookups) {
        const std::optional<NamedKey> key = FindKey(typed);
        ASSERT_TRUE(key) << typed;
        EXPECT_EQ(key->name, expected.first) << typed;
        EXPECT_EQ(key->virtual_key, expected.second) << typed;
    }
    EXPECT_FALSE(FindKey("NoSuchKey"));
    // "Win" is only an accepted spelling (as the "win" lookup shows); it is not itself a table
    // name.
    EXPECT_FALSE(seen.count("Win"));
}

}  // namespace
}  // namespace tarnwick::keys

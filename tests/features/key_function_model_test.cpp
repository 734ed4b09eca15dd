/*
 * Checks how a stored KeyFunction row becomes a three-byte KeyActionEntry through EntryFor. It
 * also checks how BuildKeyTable lays out one profile's entries over the factory defaults, and how
 * KeyFunctionText and LocalizeMacroName choose display text from a LanguageTable. The table tests
 * use a ConfigStore opened in a temporary folder, with one profile added in SetUp. Language files
 * come from the source data folder under language ids 1033 and 2052.
 */
#include "features/keys/key_function_model.h"

#include <gtest/gtest.h>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "store/config_store.h"
#include "store/macro_record.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::TempDir;

// Every row belongs to profile 1. Only the key, group, values and description vary.
KeyFunction Row(int key_code, int type, int value, int value2 = 0, const char* desc = "") {
    KeyFunction row;
    row.profile = 1;
    row.key_code = key_code;
    row.macro_type = type;
    row.macro_value = value;
    row.macro_value2 = value2;
    row.macro_desc = desc;
    return row;
}

struct EntryCase {
    const char* what;
    KeyFunction row;
    KeyActionEntry expected;
};

TEST(KeyActionEntries, EveryGroupEncodes) {
    // The previous entry holds distinct bytes so each case shows what survives. "special 5" keeps
    // 0xBB and 0xCC, while an unknown group or a missing macro returns all three bytes.
    const KeyActionEntry previous{0xAA, 0xBB, 0xCC};
    const EntryCase cases[] = {
        {"left click", Row(0, keygroup::kMouse, 1), {0x10, 0x01, 0x00}},
        {"fire-key preset", Row(0, keygroup::kMouse, 4), {0x30, 0x32, 0x03}},
        {"scroll back", Row(0, keygroup::kMouse, 8), {0x20, 0xFF, 0x00}},
        {"mouse value 10", Row(0, keygroup::kMouse, 10), {0x10, 0x00, 0xF6}},
        {"unknown mouse value", Row(0, keygroup::kMouse, 77), {0x10, 0x00, 0x00}},
        {"key A with Ctrl+Shift", Row(0, keygroup::kKeyboard, 0x04, 0x03), {0x70, 0x03, 0x04}},
        {"left Ctrl alone", Row(0, keygroup::kKeyboard, 0xE0, 0), {0x70, 0x01, 0x00}},
        {"right GUI alone", Row(0, keygroup::kKeyboard, 0xE7, 0), {0x70, 0x80, 0x00}},
        {"modifier usage with modifiers", Row(0, keygroup::kKeyboard, 0xE1, 0x01), {0x70, 0x01, 0x02}},
        {"left Windows alone", Row(0, keygroup::kKeyboard, 0xE3, 0), {0x70, 0x08, 0x00}},
        // Usages that share their number with a modifier's virtual key stay themselves.
        {"keypad 3 (usage 0x5B)", Row(0, keygroup::kKeyboard, 0x5B, 0), {0x70, 0x00, 0x5B}},
        {"keypad 4 (usage 0x5C)", Row(0, keygroup::kKeyboard, 0x5C, 0), {0x70, 0x00, 0x5C}},
        {"Ctrl + keypad 3", Row(0, keygroup::kKeyboard, 0x5B, 0x01), {0x70, 0x01, 0x5B}},
        {"usages 0xA0..0xA5", Row(0, keygroup::kKeyboard, 0xA2, 0), {0x70, 0x00, 0xA2}},
        {"media player", Row(0, keygroup::kMedia, 1), {0x80, 0x83, 0x01}},
        {"unknown media", Row(0, keygroup::kMedia, 9), {0x80, 0x00, 0x00}},
        {"DPI +", Row(0, keygroup::kDpi, 1), {0x40, 0x02, 0x00}},
        {"DPI -", Row(0, keygroup::kDpi, 2), {0x40, 0x03, 0x00}},
        {"DPI cycle", Row(0, keygroup::kDpi, 3), {0x40, 0x01, 0x00}},
        {"unknown DPI", Row(0, keygroup::kDpi, 4), {0x40, 0x00, 0x00}},
        {"special 1", Row(0, keygroup::kSpecial, 1), {0x60, 0x04, 0x00}},
        {"special 2", Row(0, keygroup::kSpecial, 2), {0x60, 0x01, 0x00}},
        {"special other keeps bytes", Row(0, keygroup::kSpecial, 5), {0x60, 0xBB, 0xCC}},
        {"repeat", Row(0, keygroup::kRepeat, 300, 7), {0x30, 0x2C, 0x07}},
        {"calculator", Row(0, keygroup::kShortcut, 3), {0x80, 0x92, 0x01}},
        {"ctrl+x", Row(0, keygroup::kShortcut, 11), {0x70, 0x01, 0x1B}},
        {"unknown shortcut", Row(0, keygroup::kShortcut, 12), {0x80, 0x00, 0x00}},
        {"disabled", Row(0, keygroup::kDisabled, 1), {0x60, 0x00, 0x00}},
        {"unknown group", Row(0, 42, 1), previous},
        {"macro that no longer exists", Row(0, keygroup::kMacro, 9), previous},
    };
    // No macro record is passed, which is why the kMacro case falls back to previous.
    for (const EntryCase& c : cases) EXPECT_EQ(EntryFor(c.row, previous, nullptr), c.expected) << c.what;
}

// Play types 1 and 3 give 0x13 and type 2 gives 0x43. Type 0 gives 0x23 with the play count's low
// byte third (300 becomes 0x2C), except that a count of 0 gives 0x03 and 0.
TEST(KeyActionEntries, MacroPlayFlags) {
    const std::tuple<int, int, KeyActionEntry> cases[] = {
        {1, 5, {0x90, 0x13, 0x00}}, {3, 5, {0x90, 0x13, 0x00}},   {2, 5, {0x90, 0x43, 0x00}},
        {0, 5, {0x90, 0x23, 0x05}}, {0, 300, {0x90, 0x23, 0x2C}}, {0, 0, {0x90, 0x03, 0x00}},
    };
    for (const auto& [play_type, play_times, expected] : cases) {
        MacroRecord macro;
        macro.play_type = play_type;
        macro.play_times = play_times;
        EXPECT_EQ(EntryFor(Row(3, keygroup::kMacro, 1), {}, &macro), expected)
            << play_type << " " << play_times;
    }
}

class KeyTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The db subfolder is created before the store opens on the device model "keys".
        std::filesystem::create_directories(dir_.path() / "db");
        ASSERT_TRUE(store_.OpenForDevice(dir_.path().string(), "keys"));
        profile_ = store_.AddProfile({});
    }
    TempDir dir_;
    ConfigStore store_;
    ProfileId profile_ = 0;
};

// Without stored rows, the first six buttons get their factory entries (18 bytes) and every later
// byte is zero.
TEST_F(KeyTableTest, WithoutRowsEveryButtonSendsItsFactoryEntry) {
    const KeyTable table = BuildKeyTable(profile_, store_);
    const std::uint8_t expected[18] = {0x10, 0x01, 0, 0x10, 0x02, 0, 0x10, 0x04, 0,
                                       0x10, 0x08, 0, 0x10, 0x10, 0, 0x40, 0x01, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), table.begin()));
    EXPECT_TRUE(std::all_of(table.begin() + 18, table.end(), [](std::uint8_t b) { return b == 0; }));
}

// Key k fills bytes 3k to 3k+2, so key 1 maps to bytes 3 to 5, key 4 to bytes 12 to 14 and key 20
// to bytes 60 to 62. Key 21's row would start at byte 63, which stays 0. Key 2 names macro_id +
// 50, which is not stored, so it keeps its factory entry.
TEST_F(KeyTableTest, RowsReplaceTheirKeyAndHighKeyCodesAreSkipped) {
    store_.SaveKeyFunction(Row(1, keygroup::kMedia, 8));
    store_.SaveKeyFunction(Row(20, keygroup::kDisabled, 1));
    store_.SaveKeyFunction(Row(21, keygroup::kDisabled, 1));
    const std::int32_t macro_id = store_.AddMacro("m");
    store_.SaveKeyFunction(Row(4, keygroup::kMacro, macro_id));
    store_.SaveKeyFunction(Row(2, keygroup::kMacro, macro_id + 50));
    const KeyTable table = BuildKeyTable(profile_, store_);
    EXPECT_EQ((KeyActionEntry{table[3], table[4], table[5]}), (KeyActionEntry{0x80, 0xE2, 0x00}));
    EXPECT_EQ((KeyActionEntry{table[6], table[7], table[8]}), (KeyActionEntry{0x10, 0x04, 0x00}))
        << "a deleted macro leaves the factory entry";
    EXPECT_EQ((KeyActionEntry{table[12], table[13], table[14]}), (KeyActionEntry{0x90, 0x24, 0x01}));
    EXPECT_EQ((KeyActionEntry{table[60], table[61], table[62]}), (KeyActionEntry{0x60, 0x00, 0x00}));
    EXPECT_EQ(table[63], 0);
}

class KeyTextTest : public ::testing::Test {
  protected:
    // The LanguageTable is read from the source data folder under language id 1033 or 2052.
    LanguageTable English() const { return LanguageTable(testing::SourceDir() / "data", 1033); }
    LanguageTable Chinese() const { return LanguageTable(testing::SourceDir() / "data", 2052); }
};

// For these groups and values, the text comes from the language file, and the stored "stored"
// description is ignored.
TEST_F(KeyTextTest, GroupsWithTextsUseTheLanguageFile) {
    const LanguageTable en = English();
    const std::pair<KeyFunction, int> cases[] = {
        {Row(0, keygroup::kMouse, 4, 0, "stored"), text::kTripleClick},
        {Row(0, keygroup::kMedia, 3, 0, "stored"), text::kStopMedia},
        {Row(0, keygroup::kShortcut, 9, 0, "stored"), text::kCopy},
        {Row(0, keygroup::kSpecial, 1, 0, "stored"), text::kLightingSwitch},
        {Row(0, keygroup::kSpecial, 6, 0, "stored"), text::kSpecialFunction6},
        {Row(0, keygroup::kRepeat, 9, 9, "stored"), text::kRapidFire},
        {Row(0, keygroup::kDisabled, 1, 0, "stored"), text::kDisable},
    };
    for (const auto& [row, number] : cases) {
        EXPECT_FALSE(en.Text(number).empty()) << number;
        EXPECT_EQ(KeyFunctionText(row, en), en.Text(number)) << number;
    }
}

// Keyboard and DPI rows, values without a text of their own, and unknown groups all show
// macro_desc unchanged.
TEST_F(KeyTextTest, OtherGroupsAndValuesShowTheStoredText) {
    const LanguageTable en = English();
    for (const KeyFunction& row :
         {Row(0, keygroup::kKeyboard, 4, 1, "Ctrl+A"), Row(0, keygroup::kDpi, 1, 0, "DPI +"),
          Row(0, keygroup::kMouse, 11, 0, "odd"), Row(0, keygroup::kSpecial, 2, 0, "two"),
          Row(0, 99, 1, 0, "other")}) {
        EXPECT_EQ(KeyFunctionText(row, en), row.macro_desc);
    }
}

// For languages 1033 and 2052, the listed words in another language are replaced by the target
// language's own word. A replaced word that follows other text gets an extra space before it, as
// "word  Copy" shows. Other language ids, and names already in the target language, stay
// unchanged.
TEST_F(KeyTextTest, MacroNamesAreLocalized) {
    const LanguageTable en = English();
    const LanguageTable zh = Chinese();
    const std::string custom_en = en.Text(text::kCustomWord);
    EXPECT_EQ(LocalizeMacroName("自定义 2", 1033, en), custom_en + " 2");
    EXPECT_EQ(LocalizeMacroName("word 复制", 1033, en), "word  Copy");
    EXPECT_EQ(LocalizeMacroName("Custom 3 Copy", 2052, zh), zh.Text(text::kCustomWord) + " 3  复制");
    EXPECT_EQ(LocalizeMacroName("Custom 3", 1033, en), "Custom 3") << "the own language's word stays";
    EXPECT_EQ(LocalizeMacroName("自定义 2", 1031, en), "自定义 2") << "other languages leave names alone";
    EXPECT_EQ(KeyFunctionText(Row(0, keygroup::kMacro, 1, 0, "カスタム 1"), en), custom_en + " 1");
}

}  // namespace
}  // namespace tarnwick

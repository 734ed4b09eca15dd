/*
 * Turns stored button assignments into the mouse's 3-byte key-table entries and into the text
 * shown for them. Each function group has its own builder: fixed tables for mouse actions, media
 * keys and shortcuts, and bytes computed from the row for keyboard, macro, DPI, special and repeat
 * rows. BuildKeyTable lays factory entries first, then lets each stored row overwrite its key's
 * slot, handing the slot's current bytes to EntryFor as previous for the groups that keep them.
 * KeyFunctionText reads the same tables for names and falls back to the stored description.
 */
#include "features/keys/key_function_model.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "device/key_tables.h"
#include "store/config_store.h"
#include "store/macro_record.h"

namespace tarnwick {
namespace {

// Entry kinds (first byte of a KeyActionEntry).
constexpr std::uint8_t kEntryMouse = 0x10;
constexpr std::uint8_t kEntryWheel = 0x20;
constexpr std::uint8_t kEntryRepeat = 0x30;
constexpr std::uint8_t kEntryDpi = 0x40;
constexpr std::uint8_t kEntrySpecial = 0x60;
constexpr std::uint8_t kEntryKeyboard = 0x70;
constexpr std::uint8_t kEntryConsumer = 0x80;
constexpr std::uint8_t kEntryMacro = 0x90;

// A selector value as KeyFunction::macro_value holds it for the group, its text number, and the
// entry it becomes.
struct TableRow {
    int value;
    int text;
    KeyActionEntry entry;
};

constexpr TableRow kMouseActions[] = {
    {1, text::kLeftClick, {kEntryMouse, 0x01, 0x00}},  {2, text::kMiddleClick, {kEntryMouse, 0x04, 0x00}},
    {3, text::kRightClick, {kEntryMouse, 0x02, 0x00}}, {4, text::kTripleClick, {kEntryRepeat, 0x32, 0x03}},
    {5, text::kForward, {kEntryMouse, 0x10, 0x00}},    {6, text::kBack, {kEntryMouse, 0x08, 0x00}},
    {7, text::kScrollUp, {kEntryWheel, 0x01, 0x00}},   {8, text::kScrollDown, {kEntryWheel, 0xFF, 0x00}},
    {9, text::kScrollLeft, {kEntryMouse, 0x00, 0xF5}}, {10, text::kScrollRight, {kEntryMouse, 0x00, 0xF6}},
};

constexpr TableRow kMediaKeys[] = {
    {1, text::kMediaPlayer, {kEntryConsumer, 0x83, 0x01}},
    {2, text::kPlayPause, {kEntryConsumer, 0xCD, 0x00}},
    {3, text::kStopMedia, {kEntryConsumer, 0xB7, 0x00}},
    {4, text::kPreviousTrack, {kEntryConsumer, 0xB6, 0x00}},
    {5, text::kNextTrack, {kEntryConsumer, 0xB5, 0x00}},
    {6, text::kVolumeUp, {kEntryConsumer, 0xE9, 0x00}},
    {7, text::kVolumeDown, {kEntryConsumer, 0xEA, 0x00}},
    {8, text::kMute, {kEntryConsumer, 0xE2, 0x00}},
};

constexpr TableRow kShortcuts[] = {
    {1, text::kBrightnessUp, {kEntryConsumer, 0x6F, 0x00}},
    {2, text::kBrightnessDown, {kEntryConsumer, 0x70, 0x00}},
    {3, text::kCalculator, {kEntryConsumer, 0x92, 0x01}},
    {4, text::kMyComputer, {kEntryConsumer, 0x94, 0x01}},
    {5, text::kBrowserHome, {kEntryConsumer, 0x23, 0x02}},
    {6, text::kEmail, {kEntryConsumer, 0x8A, 0x01}},
    {7, text::kShowDesktop, {kEntryKeyboard, 0x08, 0x07}},
    {8, text::kSwitchWindows, {kEntryKeyboard, 0x08, 0x2B}},
    {9, text::kCopy, {kEntryKeyboard, 0x01, 0x06}},
    {10, text::kPaste, {kEntryKeyboard, 0x01, 0x19}},
    {11, text::kCut, {kEntryKeyboard, 0x01, 0x1B}},
};

// Group 6 texts by value; value 2 is only a selector item and shows the stored text.
constexpr std::pair<int, int> kSpecialTexts[] = {
    {1, text::kLightingSwitch},   {3, text::kSpecialFunction3}, {4, text::kSpecialFunction4},
    {5, text::kSpecialFunction5}, {6, text::kSpecialFunction6},
};

const TableRow* Find(std::span<const TableRow> table, int value) {
    for (const TableRow& row : table) {
        if (row.value == value) return &row;
    }
    return nullptr;
}

// A value missing from the table still yields an entry of the group's kind, with both data bytes
// zero.
KeyActionEntry TableEntry(std::span<const TableRow> table, int value, std::uint8_t kind) {
    const TableRow* row = Find(table, value);
    return row != nullptr ? row->entry : KeyActionEntry{kind, 0x00, 0x00};
}

constexpr int kFirstModifierUsage = 0xE0;
constexpr int kLastModifierUsage = 0xE7;

// A modifier usage (0xE0..0xE7) with no second key puts the modifier's bit alone in the second
// byte; otherwise the second byte is the key from macro_value2 and the third the bit
// UsageModifierBit gives for macro_value, both cut to 8 bits.
KeyActionEntry KeyboardEntry(const KeyFunction& row) {
    const bool modifier_alone = row.macro_value2 == 0 && row.macro_value >= kFirstModifierUsage &&
                                row.macro_value <= kLastModifierUsage;
    if (modifier_alone)
        return {kEntryKeyboard, static_cast<std::uint8_t>(UsageModifierBit(row.macro_value)), 0x00};
    return {kEntryKeyboard, static_cast<std::uint8_t>(row.macro_value2 & 0xFF),
            static_cast<std::uint8_t>(UsageModifierBit(row.macro_value) & 0xFF)};
}

// Play types of a macro (how a button plays it).
constexpr int kPlayWhileHeld = 1;
constexpr int kPlayToggle = 2;
constexpr int kPlayUntilReleased = 3;

// The second byte is the key code's low byte with a play flag OR'd in, the third a count used only
// for counted play; while-held and until-released share one flag. Key code 3 with toggle play
// gives 0x43 and count 0; a play type outside 1..3 with play_times 0 leaves flag and count both 0.
KeyActionEntry MacroEntry(const KeyFunction& row, const MacroRecord& macro) {
    std::uint8_t flag = 0;
    std::uint8_t count = 0;
    if (macro.play_type == kPlayWhileHeld || macro.play_type == kPlayUntilReleased) {
        flag = 0x10;
    } else if (macro.play_type == kPlayToggle) {
        flag = 0x40;
    } else if (macro.play_times >= 1) {
        flag = 0x20;
        count = static_cast<std::uint8_t>(macro.play_times & 0xFF);
    }
    return {kEntryMacro, static_cast<std::uint8_t>((row.key_code & 0xFF) | flag), count};
}

// Selector values 1, 2 and 3 give the bytes 0x02, 0x03 and 0x01; any other value gives 0x00.
KeyActionEntry DpiEntry(int value) {
    switch (value) {
        case 1:
            return {kEntryDpi, 0x02, 0x00};
        case 2:
            return {kEntryDpi, 0x03, 0x00};
        case 3:
            return {kEntryDpi, 0x01, 0x00};
        default:
            return {kEntryDpi, 0x00, 0x00};
    }
}

// Values 1 and 2 carry their own bytes; any other value keeps the data bytes the slot already held
// and only sets the kind.
KeyActionEntry SpecialEntry(int value, const KeyActionEntry& previous) {
    switch (value) {
        case 1:
            return {kEntrySpecial, 0x04, 0x00};
        case 2:
            return {kEntrySpecial, 0x01, 0x00};
        default:
            return {kEntrySpecial, previous[1], previous[2]};
    }
}

}  // namespace

// Key codes 0..5 have factory entries; every other code, negative ones included, gets three zero
// bytes.
KeyActionEntry FactoryEntry(int key_code) {
    static constexpr KeyActionEntry kFactory[] = {
        {kEntryMouse, 0x01, 0x00}, {kEntryMouse, 0x02, 0x00}, {kEntryMouse, 0x04, 0x00},
        {kEntryMouse, 0x08, 0x00}, {kEntryMouse, 0x10, 0x00}, {kEntryDpi, 0x01, 0x00},
    };
    if (key_code < 0 || key_code >= static_cast<int>(std::size(kFactory))) return {0x00, 0x00, 0x00};
    return kFactory[key_code];
}

// Unknown groups, and macro rows whose macro is missing, return previous unchanged, so the slot
// keeps what it held. Repeat rows copy the low bytes of both values.
KeyActionEntry EntryFor(const KeyFunction& row, const KeyActionEntry& previous, const MacroRecord* macro) {
    switch (row.macro_type) {
        case keygroup::kMouse:
            return TableEntry(kMouseActions, row.macro_value, kEntryMouse);
        case keygroup::kKeyboard:
            return KeyboardEntry(row);
        case keygroup::kMedia:
            return TableEntry(kMediaKeys, row.macro_value, kEntryConsumer);
        case keygroup::kMacro:
            return macro != nullptr ? MacroEntry(row, *macro) : previous;
        case keygroup::kDpi:
            return DpiEntry(row.macro_value);
        case keygroup::kSpecial:
            return SpecialEntry(row.macro_value, previous);
        case keygroup::kRepeat:
            return {kEntryRepeat, static_cast<std::uint8_t>(row.macro_value & 0xFF),
                    static_cast<std::uint8_t>(row.macro_value2 & 0xFF)};
        case keygroup::kShortcut:
            return TableEntry(kShortcuts, row.macro_value, kEntryConsumer);
        case keygroup::kDisabled:
            return {kEntrySpecial, 0x00, 0x00};
        default:
            return previous;
    }
}

KeyTable BuildKeyTable(ProfileId profile, ConfigStore& store) {
    // Zero-initialised, so the 64th byte stays 0, as 21 entries of 3 bytes fill only 63.
    KeyTable table{};
    for (int key = 0; key < kKeyTableEntries; ++key) {
        const KeyActionEntry entry = FactoryEntry(key);
        std::copy(entry.begin(), entry.end(), table.begin() + key * kKeyEntryBytes);
    }
    std::vector<KeyFunction> rows;
    store.ListKeyFunctions(profile, rows);
    std::vector<MacroRecord> macros;
    // The macro list is read once, and only when a macro row appears.
    bool macros_read = false;
    for (const KeyFunction& row : rows) {
        if (row.key_code < 0 || row.key_code >= kKeyTableEntries) continue;
        const MacroRecord* macro = nullptr;
        if (row.macro_type == keygroup::kMacro) {
            if (!macros_read) macros_read = (store.ListMacros(macros), true);
            // No break: when several macros share the id, the last one in the list is used.
            for (const MacroRecord& candidate : macros) {
                if (candidate.macro_id == row.macro_value) macro = &candidate;
            }
        }
        // A later row for the same key overwrites an earlier one and receives its bytes as
        // previous.
        auto slot = table.begin() + row.key_code * kKeyEntryBytes;
        const KeyActionEntry previous{slot[0], slot[1], slot[2]};
        const KeyActionEntry entry = EntryFor(row, previous, macro);
        std::copy(entry.begin(), entry.end(), slot);
    }
    return table;
}

std::string KeyFunctionText(const KeyFunction& row, const LanguageTable& texts) {
    // Table groups show the language text for their value, or the stored description when the
    // value is not in the table.
    const auto from_table = [&](std::span<const TableRow> table) {
        const TableRow* found = Find(table, row.macro_value);
        return found != nullptr ? texts.Text(found->text) : row.macro_desc;
    };
    switch (row.macro_type) {
        case keygroup::kMouse:
            return from_table(kMouseActions);
        case keygroup::kMedia:
            return from_table(kMediaKeys);
        case keygroup::kShortcut:
            return from_table(kShortcuts);
        case keygroup::kMacro:
            return LocalizeMacroName(row.macro_desc, texts.lcid(), texts);
        case keygroup::kSpecial:
            // Value 2 and unlisted values fall through to the stored description.
            for (const auto& [value, number] : kSpecialTexts) {
                if (value == row.macro_value) return texts.Text(number);
            }
            return row.macro_desc;
        case keygroup::kRepeat:
            return texts.Text(text::kRapidFire);
        case keygroup::kDisabled:
            return texts.Text(text::kDisable);
        default:
            return row.macro_desc;
    }
}

namespace {

struct DefaultWord {
    int lcid;
    std::string_view word;
};
// Default macro-name prefix per language code; a name starting with another language's word gets
// the current language's word.
constexpr DefaultWord kDefaultWords[] = {
    {2052, "自定义"}, {1033, "Custom"}, {1028, "自定義"}, {1041, "カスタム"}, {1049, "Пользоват"},
};

struct CopyRule {
    int lcid;
    std::vector<std::string_view> words;
    std::string_view format_suffix;  // the copy format is "%s" followed by this
};

// Built on first use: for each language code, the copy words of the other languages and the suffix
// that takes their place.
const std::vector<CopyRule>& CopyRules() {
    static const std::vector<CopyRule> rules = {
        {2052, {"Copy", "複製", "Копировать"}, " 复制"}, {1033, {"复制", "複製", "Копировать"}, " Copy"},
        {1028, {"复制", "Copy", "Копировать"}, " 複製"}, {1041, {"复制", "Copy", "Копировать"}, " 複製"},
        {1049, {"复制", "Copy"}, " Копировать"},
    };
    return rules;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Names stay as they are for language codes without a default word. Otherwise the first other
// language's default prefix is swapped for the kCustomWord text, then a trailing copy word from
// the current code's rule is cut off and the rule's suffix appended. With lcid 1033, "Macro複製"
// becomes "Macro Copy".
std::string LocalizeMacroName(const std::string& name, int lcid, const LanguageTable& texts) {
    const auto is_listed = [lcid](const DefaultWord& entry) { return entry.lcid == lcid; };
    if (std::none_of(std::begin(kDefaultWords), std::end(kDefaultWords), is_listed)) return name;

    std::string shown = name;
    for (const DefaultWord& entry : kDefaultWords) {
        if (entry.lcid != lcid && shown.starts_with(entry.word)) {
            shown = texts.Text(text::kCustomWord) + shown.substr(entry.word.size());
            break;
        }
    }
    for (const CopyRule& rule : CopyRules()) {
        if (rule.lcid != lcid) continue;
        for (std::string_view word : rule.words) {
            if (EndsWith(shown, word))
                return shown.substr(0, shown.find(word)) + std::string(rule.format_suffix);
        }
    }
    return shown;
}

}  // namespace tarnwick

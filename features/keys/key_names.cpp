/*
 * Keeps one table of key names and virtual-key codes, built once on first use, and answers lookups
 * both ways: name to key, tolerant of case, spaces and former names, and key to name. Rows are
 * letters, digits, F1..F24, keypad digits, then the named keys, and KeyNames lists them in that
 * order. The character flag marks the keys whose name the decoder may replace with the layout's
 * label, through IsCharacterKey.
 */
#include "features/keys/key_names.h"

#include <cctype>

#include "features/keys/virtual_keys.h"

namespace tarnwick::keys {
namespace {

constexpr int kLetters = 26;
constexpr int kDigits = 10;
constexpr int kFunctionKeys = 24;

struct Row {
    NamedKey key;
    bool character = false;
};

std::vector<Row> BuildTable() {
    std::vector<Row> rows;
    // Letters, digits and function keys add the index to the first code, so those codes must run
    // consecutively; i = 11 gives "F12" at kF1 + 11.
    for (int i = 0; i < kLetters; ++i)
        rows.push_back({{std::string(1, static_cast<char>('A' + i)), vk::kA + i}, true});
    for (int i = 0; i < kDigits; ++i)
        rows.push_back({{std::string(1, static_cast<char>('0' + i)), vk::k0 + i}, true});
    for (int i = 0; i < kFunctionKeys; ++i) rows.push_back({{"F" + std::to_string(i + 1), vk::kF1 + i}});
    for (int i = 0; i < kDigits; ++i) rows.push_back({{"Num " + std::to_string(i), vk::kNumpad0 + i}});
    // Only the left-hand modifiers get the plain names Ctrl, Shift, Alt and Windows; the
    // right-hand ones carry an R prefix.
    const std::vector<Row> named = {
        {{"Enter", vk::kReturn}},
        {{"Esc", vk::kEscape}},
        {{"Backspace", vk::kBack}},
        {{"Tab", vk::kTab}},
        {{"Space", vk::kSpace}},
        {{"Caps Lock", vk::kCapital}},
        {{"Print Screen", vk::kSnapshot}},
        {{"Scroll Lock", vk::kScroll}},
        {{"Pause", vk::kPause}},
        {{"Insert", vk::kInsert}},
        {{"Home", vk::kHome}},
        {{"Page Up", vk::kPrior}},
        {{"Delete", vk::kDelete}},
        {{"End", vk::kEnd}},
        {{"Page Down", vk::kNext}},
        {{"Right", vk::kRight}},
        {{"Left", vk::kLeft}},
        {{"Down", vk::kDown}},
        {{"Up", vk::kUp}},
        {{"Num Lock", vk::kNumLock}},
        {{"Num /", vk::kDivide}},
        {{"Num *", vk::kMultiply}},
        {{"Num -", vk::kSubtract}},
        {{"Num +", vk::kAdd}},
        {{"Num Del", vk::kDecimal}},
        {{"Num Enter", vk::kNumEnter}},
        {{"-", vk::kOemMinus}, true},
        {{"=", vk::kOemPlus}, true},
        {{"[", vk::kOem4}, true},
        {{"]", vk::kOem6}, true},
        {{"\\", vk::kOem5}, true},
        {{";", vk::kOem1}, true},
        {{"'", vk::kOem7}, true},
        {{"`", vk::kOem3}, true},
        {{",", vk::kOemComma}, true},
        {{".", vk::kOemPeriod}, true},
        {{"/", vk::kOem2}, true},
        {{"<", vk::kOem102}, true},
        {{"\xEF\xBF\xA5", vk::kYen}},  // fullwidth yen sign
        {{"Application", vk::kApps}},
        {{"Ctrl", vk::kLControl}},
        {{"Shift", vk::kLShift}},
        {{"Alt", vk::kLMenu}},
        {{"Windows", vk::kLWin}},
        {{"RCtrl", vk::kRControl}},
        {{"RShift", vk::kRShift}},
        {{"RAlt", vk::kRMenu}},
        {{"RWindows", vk::kRWin}},
    };
    rows.insert(rows.end(), named.begin(), named.end());
    return rows;
}

const std::vector<Row>& Table() {
    static const std::vector<Row> table = BuildTable();
    return table;
}

// Names older versions of the tool showed; still understood as input.
const std::vector<NamedKey>& FormerNames() {
    static const std::vector<NamedKey> former = {{"Win", vk::kLWin}, {"RWin", vk::kRWin}};
    return former;
}

// Lower case without spaces, so "page up", "PageUp" and "Page Up" are one name.
std::string Folded(const std::string& name) {
    // Each byte is lowered separately and only the space character is dropped, so tabs or other
    // separators still count.
    std::string folded;
    for (const char c : name) {
        if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// The first row with the code wins; null when the code is not listed.
const Row* RowOf(int virtual_key) {
    for (const Row& row : Table()) {
        if (row.key.virtual_key == virtual_key) return &row;
    }
    return nullptr;
}

}  // namespace

// Current names are tried before former ones; a former name returns the key under its current
// name, so "win" gives "Windows".
std::optional<NamedKey> FindKey(const std::string& name) {
    const std::string wanted = Folded(name);
    for (const Row& row : Table()) {
        if (Folded(row.key.name) == wanted) return row.key;
    }
    for (const NamedKey& former : FormerNames()) {
        if (Folded(former.name) == wanted) return NamedKey{KeyNameOf(former.virtual_key), former.virtual_key};
    }
    return std::nullopt;
}

std::vector<std::string> KeyNames() {
    std::vector<std::string> names;
    for (const Row& row : Table()) names.push_back(row.key.name);
    return names;
}

// Empty for a code with no row, such as the keypad Clear, which the decoder names as Num 5 itself.
std::string KeyNameOf(int virtual_key) {
    const Row* row = RowOf(virtual_key);
    return row ? row->key.name : std::string();
}

// False for unlisted codes as well as for keys without the character flag.
bool IsCharacterKey(int virtual_key) {
    const Row* row = RowOf(virtual_key);
    return row && row->character;
}

}  // namespace tarnwick::keys

/*
 * Maps key names to virtual-key codes through one table, built on first use and shared by FindKey
 * and KeyNames. The table lists letters, digits, F1 to F24 and Num 0 to Num 9, generated from
 * consecutive codes, followed by a fixed list of named keys. KeyNames returns the names in that
 * order. FindKey compares names after Folded has removed spaces and lowered case, and returns the
 * first entry that matches.
 */
#include "cli/key_names.h"

#include <cctype>

namespace tarnwick::cli {
namespace {

// The generated ranges add the loop index to these base codes, so 'C' gets kVkA + 2 and F12 gets
// kVkF1 + 11.
constexpr int kVkA = 0x41;
constexpr int kVk0 = 0x30;
constexpr int kVkF1 = 0x70;
constexpr int kVkNumpad0 = 0x60;
constexpr int kLetters = 26;
constexpr int kDigits = 10;
constexpr int kFunctionKeys = 24;

const std::vector<NamedKey>& Table() {
    // A function-local static is initialised once, on the first call, with thread-safe
    // initialisation; after that, both callers only read it.
    static const std::vector<NamedKey> table = [] {
        std::vector<NamedKey> keys;
        for (int i = 0; i < kLetters; ++i)
            keys.push_back({std::string(1, static_cast<char>('A' + i)), kVkA + i});
        for (int i = 0; i < kDigits; ++i)
            keys.push_back({std::string(1, static_cast<char>('0' + i)), kVk0 + i});
        // The names run "F1".."F24" and "Num 0".."Num 9". Folded drops the space, so "num0" and
        // "NUM 0" both find Num 0.
        for (int i = 0; i < kFunctionKeys; ++i) keys.push_back({"F" + std::to_string(i + 1), kVkF1 + i});
        for (int i = 0; i < kDigits; ++i) keys.push_back({"Num " + std::to_string(i), kVkNumpad0 + i});
        const std::vector<NamedKey> named = {
            {"Enter", 0x0D},
            {"Esc", 0x1B},
            {"Backspace", 0x08},
            {"Tab", 0x09},
            {"Space", 0x20},
            {"Caps Lock", 0x14},
            {"Print Screen", 0x2C},
            {"Scroll Lock", 0x91},
            {"Pause", 0x13},
            {"Insert", 0x2D},
            {"Home", 0x24},
            {"Page Up", 0x21},
            {"Delete", 0x2E},
            {"End", 0x23},
            {"Page Down", 0x22},
            {"Right", 0x27},
            {"Left", 0x25},
            {"Down", 0x28},
            {"Up", 0x26},
            {"Num Lock", 0x90},
            {"Num /", 0x6F},
            {"Num *", 0x6A},
            {"Num -", 0x6D},
            {"Num +", 0x6B},
            {"Num Del", 0x6E},
            {"-", 0xBD},
            {"=", 0xBB},
            {"[", 0xDB},
            {"]", 0xDD},
            {"\\", 0xDC},
            {";", 0xBA},
            {"'", 0xDE},
            {"`", 0xC0},
            {",", 0xBC},
            {".", 0xBE},
            {"/", 0xBF},
            {"Application", 0x5D},
            {"Ctrl", 0xA2},
            {"Shift", 0xA0},
            {"Alt", 0xA4},
            {"Win", 0x5B},
            {"RCtrl", 0xA3},
            {"RShift", 0xA1},
            {"RAlt", 0xA5},
            {"RWin", 0x5C},
        };
        keys.insert(keys.end(), named.begin(), named.end());
        return keys;
    }();
    return table;
}

// Lower case without spaces, so "page up", "PageUp" and "Page Up" are one name.
std::string Folded(const std::string& name) {
    // Only the ASCII space is removed, so "Page Up" folds to "pageup". The unsigned char cast
    // keeps std::tolower defined for bytes of 0x80 and above.
    std::string folded;
    for (const char c : name) {
        if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

}  // namespace

// Folds every table name on each call and returns a copy of the first match. An empty or all-space
// name folds to "", which no table name matches, so the result is nullopt.
std::optional<NamedKey> FindKey(const std::string& name) {
    const std::string wanted = Folded(name);
    for (const NamedKey& key : Table()) {
        if (Folded(key.name) == wanted) return key;
    }
    return std::nullopt;
}

// The names come back in table order and unfolded, as shown on the buttons.
std::vector<std::string> KeyNames() {
    std::vector<std::string> names;
    for (const NamedKey& key : Table()) names.push_back(key.name);
    return names;
}

}  // namespace tarnwick::cli

// The function code space of a mouse button: what each stored assignment is called on the
// screen, and the 3-byte entry it becomes in the mouse's key table. Plain functions; they
// read the store and the language file, so call them on the thread that uses the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/key_function.h"
#include "store/profile_record.h"

namespace tarnwick {

class ConfigStore;
class LanguageTable;

// Function groups (KeyFunction::macro_type).
namespace keygroup {
inline constexpr int kMouse = 1;
inline constexpr int kKeyboard = 2;
inline constexpr int kMedia = 3;
inline constexpr int kMacro = 4;
inline constexpr int kDpi = 5;
inline constexpr int kSpecial = 6;
inline constexpr int kRepeat = 7;
inline constexpr int kShortcut = 8;
inline constexpr int kDisabled = 9;
}  // namespace keygroup

inline constexpr int kKeyEntryBytes = 3;
inline constexpr int kKeyTableEntries = 21;  // key codes 0..20
inline constexpr int kKeyTableBytes = 64;    // 63 used
inline constexpr int kSentKeyEntries = 9;    // the key-function command carries key codes 0..8

using KeyActionEntry = std::array<std::uint8_t, kKeyEntryBytes>;
using KeyTable = std::array<std::uint8_t, kKeyTableBytes>;

// The entry a button sends when it has no stored row.
KeyActionEntry FactoryEntry(int key_code);

// The entry of a stored row; `previous` is what the table held for that key before (kept by
// rows whose function has no entry of its own). Macro rows need the macro: pass it, or
// nullptr when no macro with that id exists.
KeyActionEntry EntryFor(const KeyFunction& row, const KeyActionEntry& previous,
                        const struct MacroRecord* macro);

// Factory entries, then every stored row of the profile in store order; rows with a key code
// above 20 are skipped.
KeyTable BuildKeyTable(ProfileId profile, ConfigStore& store);

// The description shown for a stored assignment in the current language.
std::string KeyFunctionText(const KeyFunction& row, const LanguageTable& texts);

// A macro name as shown in language `lcid`: default-name and copy words translated.
std::string LocalizeMacroName(const std::string& name, int lcid, const LanguageTable& texts);

}  // namespace tarnwick

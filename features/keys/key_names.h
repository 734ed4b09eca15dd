// The key-name table: the Windows virtual-key code of every key the program names, and the name
// the key fields, the macro recorder and the command-line tool show for it. Character keys
// (letters, digits, punctuation) carry their US label here; a capture shows the current
// layout's label instead. Constant table; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::keys {

struct NamedKey {
    std::string name;  // as shown on the button and in the macro list
    int virtual_key;
};

// Case-insensitive lookup that ignores spaces ("page up" finds "Page Up"); the former names
// "Win" and "RWin" are still accepted. Nothing for an unknown name.
std::optional<NamedKey> FindKey(const std::string& name);
// Every shown name, in table order, for help texts.
std::vector<std::string> KeyNames();
// The table's name of a virtual-key code; empty when the table has none.
std::string KeyNameOf(int virtual_key);
// Whether the key types a character, so that its name comes from the keyboard layout.
bool IsCharacterKey(int virtual_key);

}  // namespace tarnwick::keys

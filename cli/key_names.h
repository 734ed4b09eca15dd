// Keyboard keys by name for `button CODE key NAME`: the Windows virtual-key code the key page
// would have captured for that key, and the name it shows. Constant table; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::cli {

struct NamedKey {
    std::string name;  // as shown on the button
    int virtual_key;
};

// Case-insensitive lookup; nothing for an unknown name.
std::optional<NamedKey> FindKey(const std::string& name);
// Every name, for the help text.
std::vector<std::string> KeyNames();

}  // namespace tarnwick::cli

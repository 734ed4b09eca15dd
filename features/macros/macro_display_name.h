// The name a macro is shown under in the macro list and the key page's macro selector. The stored
// name is never changed; only the shown text is. No thread rules: a pure function.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// `stored_name` after two replacements:
// 1. a leading "Custom" (exact case), or else a leading "自定义", becomes `custom_word` (the
//    language's word for a user-made macro), the rest of the name following it unchanged;
// 2. then, when the result ends with "Copy" (or else with "复制"), it becomes everything before the
//    first occurrence of that word, a space and `copy_word` (the language's word for a copy).
std::string MacroDisplayName(std::string_view stored_name, std::string_view custom_word,
                             std::string_view copy_word);

}  // namespace tarnwick

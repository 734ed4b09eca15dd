// The name a profile is shown under (the profile list, the profile button, the command-line tool).
// A stored name of the built-in form is shown in the current language; the stored name is never
// changed. No thread rules: a pure function.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// When `stored` begins with "Profile", or else with "配置": `profile_word` (the language's word
// for a profile), a space and the rest of the stored name after that word, unchanged (so
// "Profile 2" shows as the word, two spaces and 2). Any other name is shown as stored.
std::string ShownProfileName(std::string_view stored, std::string_view profile_word);

}  // namespace tarnwick

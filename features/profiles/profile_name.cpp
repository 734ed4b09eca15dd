#include "features/profiles/profile_name.h"

namespace tarnwick {
namespace {

// The words the built-in names are made with, in the order they are recognised.
constexpr std::string_view kBuiltInWords[] = {"Profile", "配置"};

}  // namespace

std::string ShownProfileName(std::string_view stored, std::string_view profile_word) {
    for (const std::string_view word : kBuiltInWords) {
        if (stored.substr(0, word.size()) != word) continue;
        std::string shown(profile_word);
        shown += ' ';
        shown += stored.substr(word.size());
        return shown;
    }
    return std::string(stored);
}

}  // namespace tarnwick

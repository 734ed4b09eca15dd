#include "features/macros/macro_display_name.h"

#include <array>

namespace tarnwick {
namespace {

// The built-in English and Chinese spellings the program itself gives new and copied macros.
constexpr std::array<std::string_view, 2> kCustomPrefixes = {"Custom", "自定义"};
constexpr std::array<std::string_view, 2> kCopySuffixes = {"Copy", "复制"};

std::string ReplaceCustomPrefix(std::string_view name, std::string_view custom_word) {
    for (const std::string_view prefix : kCustomPrefixes) {
        if (name.starts_with(prefix))
            return std::string(custom_word) + std::string(name.substr(prefix.size()));
    }
    return std::string(name);
}

std::string ReplaceCopySuffix(const std::string& name, std::string_view copy_word) {
    for (const std::string_view suffix : kCopySuffixes) {
        if (name.ends_with(suffix)) {
            // Cut at the word's first occurrence, which may lie before the one at the end.
            return name.substr(0, name.find(suffix)) + " " + std::string(copy_word);
        }
    }
    return name;
}

}  // namespace

std::string MacroDisplayName(std::string_view stored_name, std::string_view custom_word,
                             std::string_view copy_word) {
    return ReplaceCopySuffix(ReplaceCustomPrefix(stored_name, custom_word), copy_word);
}

}  // namespace tarnwick

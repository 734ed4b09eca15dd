#include "update/version_compare.h"

#include <vector>

#include "base/number_text.h"
#include "base/utf8_text.h"

namespace tarnwick {
namespace {

std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Versions are counted in decimal; a part that is not a number counts as 0.
int PartValue(std::string_view part) {
    return ParseLeadingInt(part);
}

}  // namespace

int CompareVersions(std::string_view in_use, std::string_view newest) {
    const std::vector<std::string_view> used = SplitAtDots(in_use);
    const std::vector<std::string_view> offered = SplitAtDots(newest);
    // A different layout of parts cannot be ordered; the server's wins.
    if (used.size() != offered.size()) return 2;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const int a = PartValue(used[i]);
        const int b = PartValue(offered[i]);
        if (a != b) return a > b ? -1 : 1;
    }
    return 0;
}

bool IsAcceptedVersionText(std::string_view text, std::size_t max_chars) {
    if (text.empty() || !IsValidUtf8(text) || CountChars(text) > max_chars) return false;
    // The text is only ever used behind a fixed prefix, so a separator is all that could
    // move the package out of the working folder.
    return text.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace tarnwick

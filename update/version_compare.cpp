/*
 * Compares dotted version texts part by part and decides which server bodies count as a version
 * text. SplitAtDots feeds CompareVersions, and CleanVersionText trims a body before
 * IsAcceptedVersionText checks it.
 */
#include "update/version_compare.h"

#include <vector>

#include "base/number_text.h"

namespace tarnwick {
namespace {

constexpr std::string_view kVersionCharacters = "0123456789.";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Always yields at least one part: "1..2" gives "1", "" and "2", and an empty text gives one empty
// part.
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
        // Parts are compared as numbers, not as text: "1.10" against "1.9" gives 10 > 9, so -1,
        // meaning the version in use is newer.
        if (a != b) return a > b ? -1 : 1;
    }
    return 0;
}

bool IsAcceptedVersionText(std::string_view text, std::size_t max_chars) {
    if (text.empty() || text.size() > max_chars) return false;
    return text.find_first_not_of(kVersionCharacters) == std::string_view::npos;
}

std::string CleanVersionText(std::string_view body, std::size_t max_chars) {
    const std::size_t first = body.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::string();
    // A last non-space position must exist once a first one was found, so the length cannot
    // underflow; " 1.2\n" keeps "1.2".
    const std::string_view text = body.substr(first, body.find_last_not_of(kWhiteSpace) - first + 1);
    return IsAcceptedVersionText(text, max_chars) ? std::string(text) : std::string();
}

}  // namespace tarnwick

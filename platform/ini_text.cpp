#include "platform/ini_text.h"

#include <fstream>
#include <sstream>

#include "base/utf8_text.h"

namespace tarnwick {
namespace {

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string ReplaceMalformed(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        // Take the longest valid prefix one character at a time.
        std::size_t length = 1;
        while (length <= 4 && pos + length <= text.size() && !IsValidUtf8(text.substr(pos, length))) ++length;
        if (length <= 4 && pos + length <= text.size()) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++pos;
        }
    }
    return out;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16LeToUtf8(bytes.substr(2));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return ReplaceMalformed(bytes);
}

std::vector<IniEntry> ParseIni(std::string_view text) {
    std::vector<IniEntry> entries;
    std::string section;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) section = std::string(Trim(line.substr(1, close - 1)));
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        entries.push_back(
            {section, std::string(Trim(line.substr(0, equals))), Unquote(Trim(line.substr(equals + 1)))});
    });
    return entries;
}

bool IsStrictIni(std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) return false;
    bool strict = true;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') {
            strict = strict && line.back() == ']';
            return;
        }
        const std::size_t equals = line.find('=');
        strict = strict && equals != std::string_view::npos && equals > 0;
    });
    return strict;
}

std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    for (const IniEntry& entry : ParseIni(DecodeTextFile(bytes.str()))) {
        if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return entry.value;
    }
    return std::nullopt;
}

}  // namespace tarnwick

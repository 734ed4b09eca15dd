#include "cli/json_value.h"

#include <cstdio>

namespace tarnwick::cli {
namespace {

// Each nested object or array in text output is indented this many more spaces, so a member two
// levels down starts after 4 spaces.
constexpr int kIndentStep = 2;
// Bytes below this are C0 control characters, and both escapers use it as their cut-off.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
// U+0080..U+009F in UTF-8: 0xC2 followed by 0x80..0x9F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9F;

std::string Spaces(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: without it, UTF-8 bytes of 0x80 and above
                // would be negative and would test as control characters.
                if (static_cast<unsigned char>(c) < kFirstPrintable) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;  // UTF-8 passes through unchanged
                }
        }
    }
    return out + "\"";
}

JsonValue& JsonValue::Set(const std::string& key, JsonValue value) {
    // Calling Set on null, a scalar or an array discards that content and starts an empty object,
    // so a default JsonValue can be built up by chained Set calls.
    if (!IsObject()) data_ = Object{};
    Object& members = std::get<Object>(data_);
    // Linear search. A repeated key overwrites the first member with that name and keeps its
    // position, so Set never creates two members with one key.
    for (Member& member : members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members.emplace_back(key, std::move(value));
    return *this;
}

// Returns ScalarText of the matching member. A nested object, array or null member therefore gives
// "", just as an absent key or a non-object receiver does.
std::string JsonValue::Get(const std::string& key) const {
    if (const Object* members = std::get_if<Object>(&data_)) {
        for (const Member& member : *members) {
            if (member.first == key) return member.second.ScalarText();
        }
    }
    return "";
}

JsonValue& JsonValue::Push(JsonValue value) {
    // Same rule as Set: pushing onto a non-array discards its content and starts an empty array.
    if (!IsArray()) data_ = Array{};
    std::get<Array>(data_).push_back(std::move(value));
    return *this;
}

std::string JsonValue::ToJson() const {
    std::string out;
    WriteJson(out);
    return out;
}

// Numbers come out in decimal through std::to_string, for example -5 gives "-5". Null, arrays and
// objects all give "".
std::string JsonValue::ScalarText() const {
    if (const bool* flag = std::get_if<bool>(&data_)) return *flag ? "true" : "false";
    if (const std::int64_t* number = std::get_if<std::int64_t>(&data_)) return std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&data_)) return *text;
    return "";
}

// Null and strings are handled first, then containers. Booleans and numbers reach the last branch
// and are written unquoted, so true writes true and 42 writes 42. Empty containers give [] and {}.
void JsonValue::WriteJson(std::string& out) const {
    if (IsNull()) {
        out += "null";
    } else if (const std::string* text = std::get_if<std::string>(&data_)) {
        out += JsonQuote(*text);
    } else if (const Array* items = std::get_if<Array>(&data_)) {
        out += '[';
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (i > 0) out += ',';
            (*items)[i].WriteJson(out);
        }
        out += ']';
    } else if (const Object* members = std::get_if<Object>(&data_)) {
        out += '{';
        for (std::size_t i = 0; i < members->size(); ++i) {
            // A comma goes before every element but the first, with no spaces, for example
            // {"a":1,"b":true}.
            if (i > 0) out += ',';
            out += JsonQuote((*members)[i].first) + ':';
            (*members)[i].second.WriteJson(out);
        }
        out += '}';
    } else {
        out += ScalarText();
    }
}

// Text output goes to a terminal: control characters (C0, DEL and the C1 range, which some
// terminals obey as commands) from imported names are shown as escapes, never sent raw.
static std::string ShownText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // c1 is true for a 0xC2 lead byte followed by 0x80..0x9F. The i + 1 bound keeps a trailing
        // 0xC2 from reading past the end; such a byte is then copied as is.
        const bool c1 = c == kC1Lead && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= kC1First &&
                        static_cast<unsigned char>(text[i + 1]) <= kC1Last;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < kFirstPrintable || c == kDelete || c1) {
            char escaped[8];
            // For a C1 pair the index moves past the second byte and only that byte is shown, so
            // 0xC2 0x9B prints as \x9b. A lone ESC byte prints as \x1b.
            const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Only strings need escaping. Numbers and flags are spelled from digits, '-' and letters.
std::string JsonValue::ShownScalar() const {
    if (const std::string* text = std::get_if<std::string>(&data_)) return ShownText(*text);
    return ScalarText();
}

// A top-level scalar becomes one line ending in a newline, and null gives "". Containers start at
// indent 0, and an empty object or array also gives "".
std::string JsonValue::ToText() const {
    std::string out;
    if (IsObject() || IsArray()) {
        WriteText(out, 0);
    } else if (!IsNull()) {
        out = ShownScalar() + "\n";
    }
    return out;
}

// Scalar members take one line, and container members take a "name:" line followed by their
// children kIndentStep deeper. For example, {"a":{"b":1},"c":[true]} gives "a:", then "  b: 1",
// then "c:", then "  - true".
void JsonValue::WriteText(std::string& out, int indent) const {
    if (const Object* members = std::get_if<Object>(&data_)) {
        for (const Member& member : *members) {
            const JsonValue& value = member.second;
            if (value.IsObject() || value.IsArray()) {
                out += Spaces(indent) + member.first + ":\n";
                value.WriteText(out, indent + kIndentStep);
            } else {
                out += Spaces(indent) + member.first + ": " + value.ShownScalar() + "\n";
            }
        }
    } else if (const Array* items = std::get_if<Array>(&data_)) {
        for (const JsonValue& item : *items) {
            if (item.IsObject() || item.IsArray()) {
                out += Spaces(indent) + "-\n";
                item.WriteText(out, indent + kIndentStep);
            } else {
                out += Spaces(indent) + "- " + item.ShownScalar() + "\n";
            }
        }
    }
}

}  // namespace tarnwick::cli

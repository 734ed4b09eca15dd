// JsonValue: the result a command prints, built once and written either as JSON (--json) or
// as indented "key: value" text. Objects keep their keys in insertion order. Plain value type;
// no thread rules.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarnwick::cli {

class JsonValue {
  public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;  // null
    JsonValue(bool value) : data_(value) {}
    JsonValue(int value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(long value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(long long value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(unsigned value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(const char* value) : data_(std::string(value)) {}
    JsonValue(std::string value) : data_(std::move(value)) {}
    JsonValue(Array value) : data_(std::move(value)) {}

    static JsonValue MakeObject() {
        JsonValue value;
        value.data_ = Object{};
        return value;
    }
    static JsonValue MakeArray() { return JsonValue(Array{}); }

    // Object: appends (or replaces) a member; returns *this for chaining.
    JsonValue& Set(const std::string& key, JsonValue value);
    // Array: appends an element.
    JsonValue& Push(JsonValue value);

    // Object: the member's text (a string, or a number or flag as text); empty when absent.
    std::string Get(const std::string& key) const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool IsObject() const { return std::holds_alternative<Object>(data_); }
    bool IsArray() const { return std::holds_alternative<Array>(data_); }

    // Compact JSON, one line.
    std::string ToJson() const;
    // Indented text for people: "key: value" lines, arrays as "- " items.
    std::string ToText() const;

  private:
    void WriteJson(std::string& out) const;
    void WriteText(std::string& out, int indent) const;
    std::string ScalarText() const;
    // ScalarText with control characters escaped ("\n", "\x1b"), as text output shows it.
    std::string ShownScalar() const;

    std::variant<std::monostate, bool, std::int64_t, std::string, Array, Object> data_;
};

// The text in JSON string syntax, quotes included; control characters are escaped.
std::string JsonQuote(const std::string& text);

}  // namespace tarnwick::cli

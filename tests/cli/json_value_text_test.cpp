// Text output never hands control characters from imported names to the terminal.
#include <gtest/gtest.h>

#include "cli/json_value.h"

namespace tarnwick::cli {
namespace {

struct ShownCase {
    std::string name;
    std::string shown;
};

TEST(JsonValueTextTest, ControlCharactersAreShownEscaped) {
    const ShownCase cases[] = {
        {"plain", "plain"},
        {"\x1b[2Jwiped", "\\x1b[2Jwiped"},
        {"bell\a", "bell\\x07"},
        {"over\rwrite", "over\\rwrite"},
        {"two\nlines", "two\\nlines"},
        {"tab\tbed", "tab\\tbed"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\x9b31m"},                                           // C1 control in UTF-8
        {"\xe9\xbc\xa0\xe6\xa0\x87", "\xe9\xbc\xa0\xe6\xa0\x87"},  // Chinese passes unchanged
        {"\xc2\xa9", "\xc2\xa9"},                                  // an ordinary character after 0xC2
    };
    for (const ShownCase& c : cases) {
        JsonValue list = JsonValue::MakeArray().Push(JsonValue::MakeObject().Set("name", c.name));
        EXPECT_EQ(list.ToText(), "-\n  name: " + c.shown + "\n") << c.shown;
        EXPECT_EQ(JsonValue(c.name).ToText(), c.shown + "\n");
    }
    // --json keeps its own escaping.
    EXPECT_EQ(JsonValue("\x1b").ToJson(), "\"\\u001b\"");
}

}  // namespace
}  // namespace tarnwick::cli

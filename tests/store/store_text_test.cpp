/*
 * Table-driven tests for ToUtf8 and FromUtf8. Valid UTF-8, including multi-byte text and SQL
 * punctuation, passes through unchanged, while any malformed input empties the whole result
 * instead of being repaired. ToUtf8 stops at the first zero byte, so nothing after it is checked.
 */
#include "store/store_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

// Each case carries a name so that a failed expectation reports which input broke.
struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

TEST(StoreText, ToUtf8KeepsValidTextAndEmptiesTheRest) {
    const TextCase cases[] = {
        {"ascii", "Profile 1", "Profile 1"},
        {"chinese", "\xE9\xBC\xA0\xE6\xA0\x87\xE9\x85\x8D\xE7\xBD\xAE",
         "\xE9\xBC\xA0\xE6\xA0\x87\xE9\x85\x8D\xE7\xBD\xAE"},
        {"quotes and semicolons", "a'b\";DROP TABLE x;--", "a'b\";DROP TABLE x;--"},
        {"empty", "", ""},
        {"stray continuation byte", "ab\x80", ""},
        {"byte 0xFF", "\xFF", ""},
        {"overlong slash", "\xC0\xAF", ""},
        {"surrogate", "\xED\xA0\x80", ""},
        {"cut sequence", "\xE9\xBC", ""},
        {"stops at zero", std::string("ab\0cd", 5), "ab"},
        {"invalid after zero is ignored", std::string("ab\0\xFF", 4), "ab"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ToUtf8(c.in), c.out) << c.name;
}

TEST(StoreText, FromUtf8GivesEmptyTextForNullEmptyOrInvalid) {
    EXPECT_EQ(FromUtf8(nullptr), "");
    EXPECT_EQ(FromUtf8(""), "");
    EXPECT_EQ(FromUtf8("\xFF\xFE"), "");
    EXPECT_EQ(FromUtf8("name \xE2\x82\xAC"), "name \xE2\x82\xAC");
}

}  // namespace
}  // namespace tarnwick

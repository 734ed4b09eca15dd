/*
 * Tests the UTF-8 helpers: cutting, counting and skipping by character, checking validity, and
 * converting from UTF-16 little-endian.
 */
#include "base/utf8_text.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct CutCase {
    const char* text;
    std::size_t max;
    const char* expected;
};

// The emoji is four bytes yet counts as one character, so a limit of 2 keeps it whole; a limit of
// 0 gives an empty string.
TEST(Utf8Text, CutCountsCharactersNotBytes) {
    const CutCase cases[] = {
        {"abcdef", 3, "abc"},    {"abc", 10, "abc"}, {"", 5, ""},
        {"配置文件", 2, "配置"}, {"a😀b", 2, "a😀"},   {"é", 0, ""},
    };
    for (const CutCase& c : cases) EXPECT_EQ(CutChars(c.text, c.max), c.expected) << c.text;
}

TEST(Utf8Text, CountAndSkip) {
    EXPECT_EQ(CountChars("配置 1"), 4u);
    EXPECT_EQ(CountChars("\xFF\xFE"), 2u);  // stray bytes count one each
    EXPECT_EQ(SkipChars("配置 1", 2), " 1");
    // Skipping more characters than the text holds gives an empty string.
    EXPECT_EQ(SkipChars("ab", 5), "");
}

TEST(Utf8Text, Validity) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("简体中文 😀"));
    const char* bad[] = {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80"};
    for (const char* text : bad) EXPECT_FALSE(IsValidUtf8(text)) << text;
}

TEST(Utf8Text, Utf16LittleEndian) {
    const std::string ascii("A\0B\0", 4);
    EXPECT_EQ(Utf16LeToUtf8(ascii), "AB");
    const std::string chinese("\x80\x7b", 2);  // U+7B80 简
    EXPECT_EQ(Utf16LeToUtf8(chinese), "简");
    const std::string pair("\x3D\xD8\x00\xDE", 4);  // U+1F600
    EXPECT_EQ(Utf16LeToUtf8(pair), "😀");
    // A lone first half of a pair is not dropped; it becomes one three-byte sequence.
    const std::string lone("\x3D\xD8", 2);
    EXPECT_EQ(Utf16LeToUtf8(lone), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarnwick

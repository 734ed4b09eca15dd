/*
 * Tests reading a leading decimal integer and a hexadecimal number from text.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Leading spaces and a sign are accepted and reading stops at the first non-digit. No digits give
// 0, and overflow clamps to the int limits.
TEST(NumberText, LeadingDecimal) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"  7", 7},
        {"-3", -3},
        {"+5", 5},
        {"1.5", 1},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseLeadingInt(text), expected) << text;
}

// The 0x prefix is optional in either case, and digits may be in either case. Reading stops at the
// first non-hex character, so a bare prefix gives 0.
TEST(NumberText, HexWithOrWithoutPrefix) {
    const std::pair<const char*, unsigned> cases[] = {
        {"0x1A2B", 0x1A2B}, {"1a2b", 0x1A2B}, {"1A2B", 0x1A2B}, {"0X046d", 0x046D}, {"", 0},
        {"zz", 0},          {"12g4", 0x12},   {"0x", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseHex(text), expected) << text;
}

}  // namespace
}  // namespace tarnwick

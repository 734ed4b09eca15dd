#include "update/version_compare.h"

#include <gtest/gtest.h>

#include "update/update_constants.h"

namespace tarnwick {
namespace {

struct CompareCase {
    const char* in_use;
    const char* newest;
    int expected;
};

TEST(CompareVersionsTest, OrdersDottedPartsAsNumbers) {
    const CompareCase cases[] = {
        {"1.0.5", "1.0.6", 1},                      // newer patch
        {"1.0.5", "1.0.5", 0},                      // equal
        {"1.0.5", "1.1", 2},                        // part counts differ: offered regardless
        {"1.1", "1.0.5", 2},                        // even when the server's looks older
        {"1.0.6", "1.0.5", -1},                     // the one in use is newer
        {"1.0.9", "1.0.10", 1},                     // numbers, not text: 10 > 9
        {"2.0.0", "1.9.9", -1},                     // the first differing part decides
        {"105", "106", 1},                          // firmware form
        {"105", "099", -1},                         // leading zero read as decimal
        {"105", "105", 0},      {"1.x", "1.0", 0},  // a part that is no number counts as 0
        {"1.0", "1.0a", 0},                         // leading digits only
        {"", "1", 1},                               // one empty part against one part
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(CompareVersions(c.in_use, c.newest), c.expected) << c.in_use << " vs " << c.newest;
    }
}

TEST(CompareVersionsTest, OfferFollowsResultsOfOneOrMore) {
    EXPECT_TRUE(IsNewerVersion(CompareVersions("1.0.5", "1.0.6")));
    EXPECT_TRUE(IsNewerVersion(CompareVersions("1.0.5", "1.1")));
    EXPECT_FALSE(IsNewerVersion(CompareVersions("1.0.5", "1.0.5")));
    EXPECT_FALSE(IsNewerVersion(CompareVersions("105", "099")));
}

struct AcceptCase {
    const char* text;
    std::size_t max_chars;
    bool accepted;
};

TEST(IsAcceptedVersionTextTest, TakesOneToMaxDigitsAndDots) {
    const AcceptCase cases[] = {
        {"1", update::kMaxProgramVersionChars, true},
        {"1.0.6", update::kMaxProgramVersionChars, true},
        {"1234567890", update::kMaxProgramVersionChars, true},    // 10: the program limit
        {"12345678901", update::kMaxProgramVersionChars, false},  // 11
        {"123456789", update::kMaxFirmwareVersionChars, true},    // 9: the firmware limit
        {"1234567890", update::kMaxFirmwareVersionChars, false},  // 10
        {"", update::kMaxProgramVersionChars, false},
        {"版本一二", update::kMaxProgramVersionChars, false},
        {"1.0.6\n", update::kMaxProgramVersionChars, false},  // cleaned first, see below
        {"%s%n%x", update::kMaxProgramVersionChars, false},
        {"1.0 6", update::kMaxProgramVersionChars, false},
        {"1.0-beta", update::kMaxProgramVersionChars, false},
        {"v1.2", update::kMaxProgramVersionChars, false},
        {"../1", update::kMaxProgramVersionChars, false},  // would move the package
        {"..\\1", update::kMaxProgramVersionChars, false},
        {"\xff\xfe", update::kMaxProgramVersionChars, false},
    };
    for (const AcceptCase& c : cases) {
        EXPECT_EQ(IsAcceptedVersionText(c.text, c.max_chars), c.accepted) << c.text;
    }
}

struct CleanCase {
    std::string body;
    std::size_t max_chars;
    std::string version;  // "" when refused
};

// White space around the text is removed before the length is counted.
TEST(CleanVersionTextTest, TrimsThenChecks) {
    const CleanCase cases[] = {
        {"1.09\n", update::kMaxProgramVersionChars, "1.09"},
        {"\r\n 1.0.6 \t\r\n", update::kMaxProgramVersionChars, "1.0.6"},
        {"1234567890\n", update::kMaxProgramVersionChars, "1234567890"},  // 10 after the trim
        {" 123456789\n", update::kMaxFirmwareVersionChars, "123456789"},
        {"1234567890\n", update::kMaxFirmwareVersionChars, ""},
        {"\n\n", update::kMaxProgramVersionChars, ""},
        {"", update::kMaxProgramVersionChars, ""},
        {"1.0\n6", update::kMaxProgramVersionChars, ""},
        {"%s%n%x", update::kMaxProgramVersionChars, ""},
    };
    for (const CleanCase& c : cases) {
        EXPECT_EQ(CleanVersionText(c.body, c.max_chars), c.version) << c.body;
    }
}

}  // namespace
}  // namespace tarnwick

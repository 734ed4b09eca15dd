/*
 * Checks that ShownProfileName replaces a stored name's leading built-in word with the language's
 * word, then one space, then whatever followed it. The match is exact and case-sensitive. A name
 * that does not start with that word comes back unchanged.
 */
#include "features/profiles/profile_name.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(ShownProfileNameTest, BuiltInNamesTakeTheLanguagesWordAndKeepTheRest) {
    struct Case {
        const char* stored;
        const char* word;
        const char* shown;
    };
    // Traced: with "Profile", "配置3" loses its prefix, leaving "3", and is shown as "Profile" + " "
    // + "3".
    const Case cases[] = {
        {"Profile 2", "Profile", "Profile  2"},  // the rest keeps its own space
        {"Profile 1", "配置", "配置  1"},
        {"配置3", "Profile", "Profile 3"},
        {"配置 4", "配置", "配置  4"},
        {"Profile", "配置", "配置 "},
        {"Profiles", "配置", "配置 s"},
        {"profile 2", "配置", "profile 2"},  // the case counts
        {" Profile 2", "配置", " Profile 2"},
        {"Gaming", "配置", "Gaming"},
        {"配", "Profile", "配"},
        {"", "Profile", ""},
        {"Profile 1", "", "  1"},  // a missing language text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ShownProfileName(c.stored, c.word), c.shown);
    }
}

}  // namespace
}  // namespace tarnwick

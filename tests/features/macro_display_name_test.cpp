#include "features/macros/macro_display_name.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct DisplayNameCase {
    const char* stored;
    const char* shown;
};

// With "Macro" as the language's word for a user-made macro and "Duplicate" for a copy.
TEST(MacroDisplayNameTest, ReplacesCustomPrefixAndCopySuffix) {
    const DisplayNameCase cases[] = {
        {"Custom 3", "Macro 3"},
        {"自定义 3", "Macro 3"},
        {"Custom", "Macro"},
        {"custom 3", "custom 3"},  // exact case only
        {"My Custom 3", "My Custom 3"},
        {"Fire Copy", "Fire  Duplicate"},  // the word, its space, then the joining space
        {"Fire 复制", "Fire  Duplicate"},
        {"Copy", " Duplicate"},
        {"Copy of Fire Copy", " Duplicate"},  // cut at the first occurrence
        {"Fire Copy 2", "Fire Copy 2"},       // only a name ending with it
        {"Fire copy", "Fire copy"},
        {"Custom 2 Copy", "Macro 2  Duplicate"},
        {"自定义1复制", "Macro1 Duplicate"},
        {"CustomCopy", "Macro Duplicate"},
        {"", ""},
        {"宏 \"<&>\"", "宏 \"<&>\""},
    };
    for (const DisplayNameCase& c : cases) {
        EXPECT_EQ(MacroDisplayName(c.stored, "Macro", "Duplicate"), c.shown) << "stored: " << c.stored;
    }
}

}  // namespace
}  // namespace tarnwick

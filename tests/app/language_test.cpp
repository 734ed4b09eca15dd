/*
 * Checks how interface texts are read from numbered language files, which language the program
 * starts in, and which languages its settings list shows. LanguageTable reads one file per
 * language number from the language folder. ChooseStartLanguage weighs the number stored under
 * LCID in the registry file against the offered set and the user's own language, then writes its
 * choice back. Each test builds its files in a fresh TempDir, so no state carries from one case to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_registry.h"
#include "app/language_choice.h"
#include "app/language_table.h"
#include "base/utf8_text.h"
#include "base/variant.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::TempDir;

// Only the [LAN] section counts, so 17 under [OTHER] is ignored. Values lose their outer spaces
// and surrounding quotes. An unknown number, another section or a missing file each give an empty
// string.
TEST(LanguageTable, ReadsTextsByNumberFromTheLanSection) {
    TempDir dir;
    dir.Write("language/1033.lan", "[OTHER]\n17=wrong\n[LAN]\n17 = Version \n18=\"Quoted\"\n");
    LanguageTable table(dir.path(), 1033);
    EXPECT_EQ(table.Text(17), "Version");
    EXPECT_EQ(table.Text(18), "Quoted");
    EXPECT_EQ(table.Text(19), "");
    EXPECT_EQ(table.Text("NONE", 17), "");
    EXPECT_EQ(LanguageTable(dir.path(), 2052).Text(17), "");  // missing file
}

// The limit counts characters. Each 配 takes three bytes, so 259 of them make 777 bytes, and the
// UTF-8 check shows the cut does not split a character.
TEST(LanguageTable, LongTextsAreCutTo259Characters) {
    TempDir dir;
    std::string chinese;
    for (int i = 0; i < 300; ++i) chinese += "配";
    dir.Write("language/2052.lan", "[LAN]\n1=" + std::string(300, 'x') + "\n2=" + chinese + "\n");
    LanguageTable table(dir.path(), 2052);
    EXPECT_EQ(table.Text(1), std::string(259, 'x'));
    EXPECT_EQ(CountChars(table.Text(2)), 259u);
    EXPECT_TRUE(IsValidUtf8(table.Text(2)));
}

// The first file starts with a three-byte prefix the reader must skip. The second is built as
// UTF-16 little-endian: a two-byte prefix, then each ASCII byte followed by a zero. The third
// holds stray bytes, and each becomes one replacement character.
TEST(LanguageTable, ReadsEveryEncodingTheFilesComeIn) {
    TempDir dir;
    dir.Write("language/1.lan", "\xEF\xBB\xBF[LAN]\n5=简体\n");
    std::string utf16("\xFF\xFE", 2);
    for (char c : std::string("[LAN]\r\n5=")) utf16 += std::string{c, '\0'};
    utf16 += std::string("\x80\x7B", 2);  // 简
    dir.Write("language/2.lan", utf16);
    dir.Write("language/3.lan", "[LAN]\n5=ok\xFF\xFE\n");
    EXPECT_EQ(LanguageTable(dir.path(), 1).Text(5), "简体");
    EXPECT_EQ(LanguageTable(dir.path(), 2).Text(5), "简");
    EXPECT_EQ(LanguageTable(dir.path(), 3).Text(5), "ok\uFFFD\uFFFD");
}

struct StartCase {
    const char* what;
    const char* registry;  // file content; nullptr for no file
    LanguageSet languages;
    int user_default;
    int expected;
    int stored;  // "LCID" afterwards
};

// Traced from the rows: a first start takes the user's language when it is offered and 1033
// otherwise. An offered stored language wins over the user's. One no longer offered falls back to
// 1033, not to the user's 2052. An empty set still gives 1033, and each row's choice is stored.
TEST(ChooseStartLanguage, FollowsTheRegistryTheSetAndTheUser) {
    const StartCase cases[] = {
        {"first start, French user", nullptr, {2052, 1033}, 1036, 1033, 1033},
        {"first start, Chinese user", nullptr, {2052, 1033}, 2052, 2052, 2052},
        {"stored language no longer offered", "[K]\nLCID=1041\n", {2052, 1033}, 2052, 1033, 1033},
        {"stored language kept", "[K]\nLCID=2052\n", {2052, 1033}, 1033, 2052, 2052},
        {"no languages at all", nullptr, {}, 2052, 1033, 1033},
    };
    for (const StartCase& c : cases) {
        TempDir dir;
        if (c.registry != nullptr) dir.Write("registry.ini", c.registry);
        AppRegistry registry(dir.path() / "registry.ini", "K");
        EXPECT_EQ(ChooseStartLanguage(registry, c.languages, c.user_default), c.expected) << c.what;
        EXPECT_EQ(registry.ReadLcid(), c.stored) << c.what;
    }
}

struct VariantStartCase {
    int user_default;      // the system's interface language
    const char* registry;  // file content; nullptr for a first start
    int expected_a;
    int expected_b;
};

// Variant B's list shows Chinese and English only, whatever config.xml offers: it must start in
// one of those two, and what it stores must be one of them too.
TEST(ChooseStartLanguage, EachVariantStartsInALanguageItsListShows) {
    // Variant A keeps all six languages, while variant B falls back to 1033 for every user except
    // 2052 and 1033, as the expected_b column shows.
    const LanguageSet all_six = {2052, 1033, 1028, 1041, 1042, 1058};
    const VariantStartCase cases[] = {
        {2052, nullptr, 2052, 2052},
        {1033, nullptr, 1033, 1033},
        {1028, nullptr, 1028, 1033},
        {1041, nullptr, 1041, 1033},
        {1042, nullptr, 1042, 1033},
        {1058, nullptr, 1058, 1033},
        {1036, nullptr, 1033, 1033},
        {2052, "[K]\nLCID=1041\n", 1041, 1033},
        {1033, "[K]\nLCID=1058\n", 1058, 1033},
        {1033, "[K]\nLCID=2052\n", 2052, 2052},
    };
    for (const VariantStartCase& c : cases) {
        for (const Variant variant : {Variant::A, Variant::B}) {
            const int expected = variant == Variant::A ? c.expected_a : c.expected_b;
            SCOPED_TRACE(::testing::Message()
                         << "user " << c.user_default << ", registry " << (c.registry ? c.registry : "none")
                         << ", variant " << (variant == Variant::A ? "A" : "B"));
            TempDir dir;
            if (c.registry != nullptr) dir.Write("registry.ini", c.registry);
            AppRegistry registry(dir.path() / "registry.ini", "K");
            // Each pass checks the chosen number, that it was written under LCID, and that the
            // variant's own list contains it.
            EXPECT_EQ(ChooseStartLanguage(registry, all_six, variant, c.user_default), expected);
            EXPECT_EQ(registry.ReadLcid(), expected);
            std::vector<int> listed;
            for (const LanguageItem& item : LanguageListItems(all_six, variant)) listed.push_back(item.lcid);
            EXPECT_NE(std::find(listed.begin(), listed.end(), expected), listed.end());
        }
    }
}

// With only 1041 offered, variant B still starts a Chinese user in 2052, because OfferedLanguages
// replaces B's set with 2052 and 1033 while A keeps the configured set.
TEST(ChooseStartLanguage, VariantBOffersChineseAndEnglishEvenWhenConfigLeavesThemOut) {
    TempDir dir;
    AppRegistry registry(dir.path() / "registry.ini", "K");
    EXPECT_EQ(ChooseStartLanguage(registry, {1041}, Variant::B, 2052), 2052);
    EXPECT_EQ(OfferedLanguages({1041, 1058}, Variant::B), (LanguageSet{2052, 1033}));
    EXPECT_EQ(OfferedLanguages({1041, 1058}, Variant::A), (LanguageSet{1041, 1058}));
}

// A folder named registry.ini cannot be opened as the key. Then 2052 is chosen when the set has
// it, even for an English user, and 1033 otherwise.
TEST(ChooseStartLanguage, UnopenableKeyMeansChinese) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "registry.ini");
    AppRegistry registry(dir.path() / "registry.ini", "K");
    EXPECT_EQ(ChooseStartLanguage(registry, {2052, 1033}, 1033), 2052);
    EXPECT_EQ(ChooseStartLanguage(registry, {1033}, 1033), 1033);
}

// Language and region decide the result; the codeset and the @ modifier are ignored. en_GB differs
// from en_US, a bare language name is enough, and C, POSIX, empty and unknown names give 1033.
TEST(UserLanguage, LocaleNamesMapToLanguageIdentifiers) {
    const std::pair<const char*, int> cases[] = {
        {"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 1028}, {"en_US.UTF-8", 1033}, {"en_GB", 2057},
        {"ja_JP.UTF-8", 1041}, {"ko_KR", 1042},       {"uk_UA.UTF-8", 1058}, {"fr_FR@euro", 1036},
        {"de", 1031},          {"C", 1033},           {"POSIX", 1033},       {"", 1033},
        {"xx_YY", 1033},
    };
    for (const auto& [locale, lcid] : cases) EXPECT_EQ(LcidFromLocaleName(locale), lcid) << locale;
}

// Variant A lists the offered languages in a fixed order rather than the set's order, so 2052
// comes first. Variant B lists 2052 and 1033 whatever it is given, and each item carries its own
// display name.
TEST(LanguageList, FixedOrderFilteredByTheSetExceptInVariantB) {
    const auto names = [](const std::vector<LanguageItem>& items) {
        std::vector<int> ids;
        for (const LanguageItem& item : items) ids.push_back(item.lcid);
        return ids;
    };
    EXPECT_EQ(names(LanguageListItems({1033, 1041, 2052, 1058}, Variant::A)),
              (std::vector<int>{2052, 1033, 1041, 1058}));
    EXPECT_EQ(names(LanguageListItems({1033}, Variant::A)), (std::vector<int>{1033}));
    EXPECT_EQ(names(LanguageListItems({1041}, Variant::B)), (std::vector<int>{2052, 1033}));
    EXPECT_EQ(LanguageListItems({2052}, Variant::A).front().name, "简体中文");
}

}  // namespace
}  // namespace tarnwick

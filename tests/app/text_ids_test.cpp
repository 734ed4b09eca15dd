// The shipped language files against the text numbers the program uses: every number has a
// text in every language, and the files hold nothing the program does not know about.
#include "app/text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/language_choice.h"
#include "app/language_table.h"
#include "base/utf8_text.h"
#include "base/variant.h"
#include "catalog/device_catalog.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

constexpr int kShippedLanguages[] = {1033, 2052, 1028, 1041, 1042, 1058};

std::filesystem::path DataFolder() {
    return testing::SourceDir() / "data";
}

std::filesystem::path LanFile(int lcid) {
    return DataFolder() / "language" / (std::to_string(lcid) + ".lan");
}

// One "N=text" line of a language file, as written (the program's reader trims, so the
// checks below look at the raw text).
struct LanLine {
    int line_number = 0;
    std::string key;
    std::string text;
};

// The file as the format we ship it in: "[LAN]" on the first line, then "N=text" lines.
// Anything else is reported in `problems`.
struct LanFileContent {
    std::vector<LanLine> lines;
    std::vector<std::string> problems;
};

LanFileContent ReadShippedFile(const std::filesystem::path& path) {
    LanFileContent content;
    const std::string bytes = testing::ReadFileBytes(path);
    if (bytes.empty()) {
        content.problems.push_back("missing or empty file");
        return content;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) content.problems.push_back("starts with a byte-order mark");
    if (bytes.find('\r') != std::string::npos) content.problems.push_back("has CR line ends");
    if (!IsValidUtf8(bytes)) content.problems.push_back("is not valid UTF-8");
    if (bytes.back() != '\n') content.problems.push_back("does not end with a line end");

    std::string_view rest(bytes);
    int line_number = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++line_number;
        if (line_number == 1) {
            if (line != "[LAN]") content.problems.push_back("first line is not [LAN]");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            content.problems.push_back("line " + std::to_string(line_number) + " is not N=text");
            continue;
        }
        content.lines.push_back(
            {line_number, std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    return content;
}

bool IsDecimalKey(std::string_view key) {
    return !key.empty() && key.size() <= 6 && key[0] != '0' &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasOuterSpace(std::string_view text) {
    return !text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
}

class ShippedLanguageFile : public ::testing::TestWithParam<int> {};

std::string LcidName(const ::testing::TestParamInfo<int>& param) {
    return std::to_string(param.param);
}

TEST(TextIds, AreUniqueAndAscending) {
    const auto begin = std::begin(text::kAllTextIds);
    const auto end = std::end(text::kAllTextIds);
    EXPECT_EQ(std::set<int>(begin, end).size(), std::size(text::kAllTextIds));
    EXPECT_TRUE(std::is_sorted(begin, end));
    EXPECT_GT(*begin, 0);
}

TEST_P(ShippedLanguageFile, HasTheShippedFormat) {
    const LanFileContent content = ReadShippedFile(LanFile(GetParam()));
    for (const std::string& problem : content.problems) ADD_FAILURE() << problem;
    EXPECT_FALSE(content.lines.empty());
}

TEST_P(ShippedLanguageFile, HoldsEveryKnownNumberOnceAndNothingElse) {
    const std::set<int> known(std::begin(text::kAllTextIds), std::end(text::kAllTextIds));
    std::map<int, int> first_line_of;
    int previous = 0;
    for (const LanLine& line : ReadShippedFile(LanFile(GetParam())).lines) {
        SCOPED_TRACE("line " + std::to_string(line.line_number));
        if (!IsDecimalKey(line.key)) {
            ADD_FAILURE() << "key '" << line.key << "' is not a text number";
            continue;
        }
        const int number = std::stoi(line.key);
        EXPECT_TRUE(known.count(number)) << number << " is not in kAllTextIds";
        const auto [it, inserted] = first_line_of.emplace(number, line.line_number);
        EXPECT_TRUE(inserted) << number << " is already on line " << it->second;
        EXPECT_GT(number, previous) << "keys are not sorted by number";
        previous = number;
    }
    for (int id : known) EXPECT_TRUE(first_line_of.count(id)) << id << " has no line";
}

TEST_P(ShippedLanguageFile, TextsFitTheTableAndTheFormatsTheyGoInto) {
    for (const LanLine& line : ReadShippedFile(LanFile(GetParam())).lines) {
        SCOPED_TRACE("text " + line.key);
        EXPECT_LE(CountChars(line.text), kMaxTextChars);
        // Texts are inserted into formats ("%s: %d%%") and joined by them.
        EXPECT_EQ(line.text.find('%'), std::string::npos);
        // The reader trims values, so outer spaces would silently vanish.
        EXPECT_FALSE(HasOuterSpace(line.text));
    }
}

TEST_P(ShippedLanguageFile, EveryKnownNumberReadsAsNonEmptyText) {
    const LanguageTable table(DataFolder(), GetParam());
    for (int id : text::kAllTextIds) {
        EXPECT_FALSE(table.Text(kLanguageSection, id).empty()) << "text " << id;
    }
}

TEST_P(ShippedLanguageFile, LabelsBeforeAValueCarryNoColonOfTheirOwn) {
    // Their formats add ": " (or "：") after the label.
    constexpr int kLabels[] = {
        text::kFirmwareVersionLabel, text::kVersionLabel,        text::kBrightnessValue,
        text::kSpeedValue,           text::kMouseFirmware,       text::kReceiverFirmware,
        text::kNewVersion,           text::kDownloadingFirmware, text::kPreparingFirmware,
        text::kUpdatingFirmware,     text::kUpdateComplete};
    const LanguageTable table(DataFolder(), GetParam());
    for (int id : kLabels) {
        const std::string label = table.Text(kLanguageSection, id);
        SCOPED_TRACE("text " + std::to_string(id) + " '" + label + "'");
        ASSERT_FALSE(label.empty());
        EXPECT_NE(label.back(), ':');
        EXPECT_FALSE(label.size() >= 3 && label.compare(label.size() - 3, 3, "\xEF\xBC\x9A") == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFile, ::testing::ValuesIn(kShippedLanguages), LcidName);

// The program offers a language only when config.xml lists it, and then needs its file.
TEST(ShippedLanguages, AreExactlyTheOnesConfigOffers) {
    const StartupConfig config = ReadStartupConfig(DataFolder());
    EXPECT_EQ(config.languages, std::set<int>(std::begin(kShippedLanguages), std::end(kShippedLanguages)));
}

TEST(ShippedLanguages, AreListedInTheSettingsPanelUnderTheirOwnNames) {
    std::vector<std::pair<std::string, int>> shown;
    for (const LanguageItem& item : LanguageListItems(ReadStartupConfig(DataFolder()).languages, Variant::A))
        shown.emplace_back(item.name, item.lcid);
    const std::vector<std::pair<std::string, int>> expected = {
        {"简体中文", 2052},       {"English", 1033}, {"繁体中文", 1028},
        {"日本語にほんご", 1041}, {"한국어", 1042},  {"Українська Мова", 1058},
    };
    EXPECT_EQ(shown, expected);
}

// Stored names keep the English or Chinese word they were made with ("Profile 1", "自定义 2",
// "... Copy"); the program recognises exactly these words to show such names in the current
// language. Different wording here would leave every default name untranslated.
TEST(BuiltInNameWords, MatchTheWordsTheProgramRecognisesInStoredNames) {
    struct Case {
        int lcid;
        int id;
        const char* word;
    };
    const Case cases[] = {
        {1033, text::kProfile, "Profile"},
        {2052, text::kProfile, "配置"},
        {1033, text::kCustomWord, "Custom"},
        {2052, text::kCustomWord, "自定义"},
        {1033, text::kCopy, "Copy"},
        {2052, text::kCopy, "复制"},
        // Traditional Chinese and Japanese names are rebuilt with fixed words as well.
        {1028, text::kCustomWord, "自定義"},
        {1028, text::kCopy, "複製"},
        {1041, text::kCustomWord, "カスタム"},
        {1041, text::kCopy, "複製"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageTable(DataFolder(), c.lcid).Text(kLanguageSection, c.id), c.word)
            << "text " << c.id << " of " << c.lcid;
    }
}

}  // namespace
}  // namespace tarnwick

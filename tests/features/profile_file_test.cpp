/*
 * Exports a profile from one configuration store to an XML file and imports it into a second
 * store, checking what comes through, what is left alone and what is refused. The fixture opens
 * two stores, source and target, in one temporary folder. Each gets one active profile, lighting
 * rows for kLightModes and every file setting, and the two stores' values differ everywhere, so
 * any value that is copied shows up. Tests call ExportProfile on the source, inspect the written
 * text directly and through an xmllint subprocess, then call ImportProfile on the target. Each
 * failed import must leave an identical database dump and queue no task.
 */
#include "features/profiles/profile_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "features/file_test_support.h"
#include "platform/xml_cursor.h"
#include "store/setting_keys.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::DumpDatabase;
using testing::ReadFileBytes;
using testing::RecordingTaskQueue;
using testing::RunXmllint;
using testing::ShellQuoted;
using testing::TempDir;

// The one profile both stores hold. AddProfile must return exactly this id, as asserted in
// SetUpStore.
constexpr ProfileId kProfile = 1;
// Each store gets a lighting row for each of these modes. An imported item for any other mode has
// no row to land in, as the lighting order case shows with mode 8.
const std::vector<std::int32_t> kLightModes = {0, 1, 2, 3};

// Every setting a profile file carries.
std::vector<std::string> FileSettings() {
    // Three DPI header keys, then a value key and a colour key for each stage, then nine Mouse
    // keys. Nine is the element count the xpath check expects under Mouse.
    std::vector<std::string> keys = {setting::kDpiFlag, setting::kDpiIndex, setting::kDpiCount};
    for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
        keys.push_back(setting::DpiGroupValue(stage));
        keys.push_back(setting::DpiGroupRgb(stage));
    }
    for (const char* key : {setting::kButtonRespondTime, setting::kReportRate, setting::kSensorFlag,
                            setting::kLiftoffHeight, setting::kScrollFlag, setting::kESportsFlag,
                            setting::kSleepLight, setting::kMoveWakeup, setting::kMoveCloseLight}) {
        keys.push_back(key);
    }
    return keys;
}

// The two value sets of the fixture's stores: every value one the mouse takes, and the two
// differing in every setting.
constexpr int kSourceSet = 0;
constexpr int kTargetSet = 1;

// DPI values are 800 + 100*stage + 50*set: stage 0 is 800 in the source and 850 in the target.
// Colours are 0x100*(stage+1) + set + 1: source stage 0 gives 257 and stage 5 gives 1537, the
// numbers the xpath and text checks look for.
std::string ValidSetting(const std::string& key, int set) {
    for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
        if (key == setting::DpiGroupValue(stage)) return DecimalText(800 + 100 * stage + 50 * set);
        if (key == setting::DpiGroupRgb(stage)) return DecimalText(0x100 * (stage + 1) + set + 1);
    }
    // Each key maps to a source and target pair. at() throws on a key missing here, so this map
    // must list every key FileSettings returns.
    const std::map<std::string, std::pair<const char*, const char*>> values = {
        {setting::kDpiFlag, {"3", "5"}},       {setting::kDpiIndex, {"1", "2"}},
        {setting::kDpiCount, {"3", "5"}},      {setting::kButtonRespondTime, {"4", "6"}},
        {setting::kReportRate, {"8", "4"}},    {setting::kSensorFlag, {"4", "8"}},
        {setting::kLiftoffHeight, {"1", "2"}}, {setting::kScrollFlag, {"7", "9"}},
        {setting::kESportsFlag, {"17", "19"}}, {setting::kSleepLight, {"6", "30"}},
        {setting::kMoveWakeup, {"0", "1"}},    {setting::kMoveCloseLight, {"1", "0"}},
    };
    const auto& pair = values.at(key);
    // Any set other than kSourceSet takes the second value, so only the two named sets are
    // meaningful.
    return set == kSourceSet ? pair.first : pair.second;
}

// The mouse of the fixture: sensor 0x11 (800 to 10000 DPI and more), rates up to 1000 Hz.
ProfileImportRules Rules(bool lighting = true) {
    ProfileImportRules rules;
    rules.model_has_lighting = lighting;
    rules.sensor_code = 0x11;
    return rules;
}

// Builds a button row for kProfile with the given macro fields. The id and layout fields keep
// their defaults.
KeyFunction Key(std::int32_t code, std::int32_t type, std::int32_t value, std::int32_t value2,
                std::int32_t value3, std::string desc) {
    KeyFunction key;
    key.profile = kProfile;
    key.key_code = code;
    key.macro_type = type;
    key.macro_value = value;
    key.macro_value2 = value2;
    key.macro_value3 = value3;
    key.macro_desc = std::move(desc);
    return key;
}

// The parts of a button row a profile file carries.
KeyFunction FileFields(KeyFunction key) {
    key.key_id = 0;
    key.profile = kProfile;
    key.layout_value = 0;
    key.layout_desc.clear();
    return key;
}

class ProfileFileTest : public ::testing::Test {
  public:
    void SetUp() override {
        SetUpStore(source_, "source", kSourceSet);
        SetUpStore(target_, "target", kTargetSet);
    }

    // One active profile with lighting rows for kLightModes and the settings of value set `set`,
    // so that two stores differ everywhere.
    void SetUpStore(ConfigStore& store, const char* folder, int set) {
        // The base offsets the target from the source. Source direction is 10+2 = 12, and a colour
        // is base*1000 + mode*10 + i, so source mode 2 at i = 6 gives 10026. Target config_func is
        // 505.
        const std::int32_t base = set == kSourceSet ? 10 : 500;
        ASSERT_TRUE(testing::OpenStore(store, folder_.path() / folder));
        ASSERT_EQ(store.AddProfile(ProfileRecord{0, "Profile 1", "", 0, 0}), kProfile);
        ASSERT_TRUE(store.SetActiveProfile(kProfile));
        for (const std::int32_t mode : kLightModes) {
            LightRecord light;
            light.profile = kProfile;
            light.name = "mode " + std::to_string(mode);
            light.mode = mode;
            // Source brightness equals the mode. Target brightness is (mode+2)%5, so target mode 0
            // has 2 and mode 2 has 4, the values later cases expect to stay.
            light.brightness = set == kSourceSet ? mode : (mode + 2) % 5;
            light.speed = set == kSourceSet ? 1 : 3;
            light.direction = base + 2;
            light.colorful = base + 3;
            light.colorindex = base + 4;
            for (std::size_t i = 0; i < kLightColorCount; ++i)
                light.color_values[i] = base * 1000 + mode * 10 + i;
            light.config_func = base + 5;
            light.reserved = base + 6;
            ASSERT_GT(store.AddLight(light), 0);
        }
        // Both stores start on light mode 1. That is the exported lightmode attribute and the
        // value a model without lighting keeps.
        ASSERT_TRUE(store.SetActiveLightMode(kProfile, 1));
        // A failed ASSERT here returns only from this helper, not from the calling test.
        for (const std::string& key : FileSettings())
            ASSERT_TRUE(store.SetValue(kProfile, key, ValidSetting(key, set)));
    }

    // Lists the profile's button rows and strips them to file fields, ready for equality checks
    // across stores.
    std::vector<KeyFunction> Keys(ConfigStore& store) {
        std::vector<KeyFunction> keys;
        store.ListKeyFunctions(kProfile, keys);
        for (KeyFunction& key : keys) key = FileFields(key);
        return keys;
    }

    // The boolean from GetValue is ignored. The value is whatever the call leaves in the string.
    std::string Setting(ConfigStore& store, const std::string& key) {
        std::string value;
        store.GetValue(kProfile, key, value);
        return value;
    }

    std::string Name(ConfigStore& store) {
        std::string name;
        store.GetProfileName(kProfile, name);
        return name;
    }

    // EXPECT rather than ASSERT, so a missing row is recorded and a default record comes back.
    LightRecord Light(ConfigStore& store, std::int32_t mode) {
        LightRecord light;
        EXPECT_TRUE(store.GetLight(kProfile, mode, light));
        return light;
    }

    // Rows, name and settings all come from kProfile. A failed export is recorded, but the path is
    // still returned.
    std::filesystem::path Export(ConfigStore& store, const std::string& file, bool lighting = true) {
        const auto path = folder_.path() / file;
        std::string error;
        EXPECT_TRUE(ExportProfile(store, kProfile, kProfile, lighting, path, error)) << error;
        return path;
    }

    // Declared before the stores, so it is destroyed after them.
    TempDir folder_;
    ConfigStore source_;
    ConfigStore target_;
    // Collects the task ids ImportProfile queues. A successful import must queue exactly
    // kTaskWriteAllSettings, and a refused one nothing.
    RecordingTaskQueue tasks_;
};

// Exports rows with quotes, angle brackets, an ampersand, a CR LF and CJK text, plus both int32
// extremes, then imports them into a target that already holds an unrelated row.
TEST_F(ProfileFileTest, RoundTripGivesTheSameRows) {
    const std::vector<KeyFunction> keys = {
        Key(0, 1, 1, 0, 0, "Left"),
        Key(3, 4, 7, 2, 5, "宏 \"fire\" <b> & 'go'\r\nline 2"),
        Key(5, 2, 0, 65, -1, "Ctrl+A"),
        Key(20, 99, -2147483647 - 1, 2147483647, 0, ""),
    };
    for (KeyFunction key : keys) {
        // Set only on the source side. Keys() blanks these fields on both sides, so a match shows
        // they never needed to travel.
        key.layout_value = 9;  // not part of the file
        key.layout_desc = "layout";
        ASSERT_GT(source_.SaveKeyFunction(key), 0);
    }
    ASSERT_TRUE(source_.SetActiveLightMode(kProfile, 2));
    // Key 7 exists only in the target. The equality below shows import replaces the profile's rows
    // rather than merging into them.
    target_.SaveKeyFunction(Key(7, 1, 3, 0, 0, "old row"));
    const auto path = Export(source_, "my profile 配置.xml");

    const ProfileImportResult result = ImportProfile(target_, kProfile, Rules(), path, tasks_);
    ASSERT_TRUE(result.ok) << result.error;
    // The profile name is the file name with ".xml" dropped, CJK included.
    EXPECT_EQ(result.new_name, "my profile 配置");
    EXPECT_EQ(Name(target_), "my profile 配置");
    EXPECT_EQ(tasks_.tasks, std::vector<int>{kTaskWriteAllSettings});

    EXPECT_EQ(Keys(target_), Keys(source_));
    EXPECT_EQ(Keys(target_).size(), keys.size());
    EXPECT_EQ(target_.GetActiveLightMode(kProfile), 2);
    for (const std::int32_t mode : kLightModes) {
        LightRecord expected = Light(source_, mode);
        const LightRecord imported = Light(target_, mode);
        // The row keeps what the file does not carry.
        expected.light_id = imported.light_id;
        expected.name = imported.name;
        expected.config_func = imported.config_func;
        expected.reserved = imported.reserved;
        expected.status = imported.status;
        EXPECT_EQ(imported, expected) << "mode " << mode;
        // 505 is the target's own 500 + 5, not the source's 15, so config_func is kept from the
        // existing row.
        EXPECT_EQ(imported.config_func, 505);
    }
    for (const std::string& key : FileSettings())
        EXPECT_EQ(Setting(target_, key), Setting(source_, key)) << key;
}

// Checks the exported document's shape with xmllint. The lit file has four sections in a fixed
// order; the plain file has no Lightitems and so has three. The profile name containing & and
// quotes reads back intact.
TEST_F(ProfileFileTest, WrittenDocumentHasItsLayoutAndPassesAnIndependentParser) {
    ASSERT_GT(source_.SaveKeyFunction(Key(3, 4, 7, 2, 5, "a \"<&>\" 宏")), 0);
    ASSERT_TRUE(source_.RenameProfile(kProfile, "Mine & \"yours\""));
    const auto lit = Export(source_, "lit.xml", true);
    const auto plain = Export(source_, "plain.xml", false);

    std::string output;
    struct XpathCase {
        std::filesystem::path file;
        const char* xpath;
        std::string expected;
    };
    const XpathCase cases[] = {
        {lit, "count(/profile/*)", "1"},
        {lit, "string(/profile/profileinfo/@name)", "Mine & \"yours\""},
        {lit, "count(/profile/profileinfo/*)", "4"},
        {lit, "name(/profile/profileinfo/*[1])", "keyitems"},
        {lit, "name(/profile/profileinfo/*[2])", "Lightitems"},
        {lit, "name(/profile/profileinfo/*[3])", "Mouse_DPI"},
        {lit, "name(/profile/profileinfo/*[4])", "Mouse"},
        {lit, "string(/profile/profileinfo/keyitems/item/@macro_desc)", "a \"<&>\" 宏"},
        {lit, "string(/profile/profileinfo/Lightitems/@lightmode)", "1"},
        {lit, "count(/profile/profileinfo/Lightitems/item)", "4"},
        {lit, "string(/profile/profileinfo/Lightitems/item[3]/@color_value7)", "10026"},
        {lit, "string(/profile/profileinfo/Mouse_DPI/@dpi_count)", "3"},
        {lit, "name(/profile/profileinfo/Mouse_DPI/*[6])", "DPI6"},
        {lit, "string(/profile/profileinfo/Mouse_DPI/DPI6/@color)", "1537"},
        {lit, "count(/profile/profileinfo/Mouse/*)", "9"},
        {lit, "name(/profile/profileinfo/Mouse/*[6])", "e-sports_flag"},
        {lit, "string(/profile/profileinfo/Mouse/move_closelight/@value)", "1"},
        {plain, "count(/profile/profileinfo/Lightitems)", "0"},
        {plain, "count(/profile/profileinfo/*)", "3"},
    };
    for (const XpathCase& c : cases) {
        ASSERT_EQ(RunXmllint("--xpath " + ShellQuoted(c.xpath) + " " + ShellQuoted(c.file), output), 0)
            << output;
        // Newer xmllint versions end a result with a line break.
        if (output.ends_with('\n')) output.pop_back();
        EXPECT_EQ(output, c.expected) << c.xpath;
    }
    for (const auto& file : {lit, plain}) {
        EXPECT_EQ(RunXmllint("--noout " + ShellQuoted(file), output), 0) << output;
        // Both files start with the XML declaration followed by CR LF.
        EXPECT_TRUE(ReadFileBytes(file).starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    }
    const std::string text = ReadFileBytes(lit);
    // Checks raw text for attribute order, which xpath cannot see. Source light mode 0 shows
    // direction 12, colorful 13, colorindex 14 and colours from 10000.
    EXPECT_NE(text.find("<item key_code=\"3\" macro_type=\"4\" macro_value=\"7\" macro_value2=\"2\" "
                        "macro_value3=\"5\" macro_desc="),
              std::string::npos);
    EXPECT_NE(
        text.find("<item light_mode=\"0\" brightness=\"0\" speed=\"1\" direction=\"12\" colorful=\"13\" "
                  "colorindex=\"14\" color_value1=\"10000\" color_value2=\"10001\""),
        std::string::npos);
    EXPECT_NE(text.find("<Mouse_DPI dpi_flag=\"3\" dpi_index=\"1\" dpi_count=\"3\">"), std::string::npos);
    // Stage 0 of the source: 800 and 0x101 = 257.
    EXPECT_NE(text.find("<DPI1 value=\"800\" color=\"257\""), std::string::npos);
}

// No button rows export as an empty keyitems element, and importing it deletes the target's two
// rows.
TEST_F(ProfileFileTest, ProfileWithoutButtonRowsClearsTheImportingProfile) {
    const auto path = Export(source_, "empty.xml");
    EXPECT_NE(ReadFileBytes(path).find("<keyitems />"), std::string::npos);
    ASSERT_GT(target_.SaveKeyFunction(Key(1, 1, 2, 0, 0, "Right")), 0);
    ASSERT_GT(target_.SaveKeyFunction(Key(2, 1, 4, 0, 0, "Middle")), 0);
    ASSERT_TRUE(ImportProfile(target_, kProfile, Rules(), path, tasks_).ok);
    EXPECT_TRUE(Keys(target_).empty());
}

// Counts characters, not bytes: "dir/配置.xm" has five characters after the folder, and dropping
// four leaves "配". Names of four characters or fewer give "".
TEST(ProfileNameFromPathTest, DropsTheFolderAndTheLastFourCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc.xml", "abc"},
        {"/home/u/profiles/abc.xml", "abc"},
        {"配置文件.xml", "配置文件"},
        {"abc.XML", "abc"},
        {"abcdef", "ab"},  // whatever the last four characters are
        {".xml", ""},
        {"a.x", ""},
        {"", ""},
        {"/home/u/", ""},
        {"dir/配置.xm", "配"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(ProfileNameFromPath(path), name) << path;
}

// The importer searches forward only: once it passes a section or element, anything earlier is not
// seen. Missing settings keep the target's values unless a case shows otherwise.
TEST_F(ProfileFileTest, ImportFollowsTheForwardOrderOfTheDocument) {
    struct OrderCase {
        const char* what;
        bool lighting;
        std::string xml;
        std::function<void(ProfileFileTest&)> check;
    };
    const std::string dpi =
        "<Mouse_DPI dpi_flag='1' dpi_index='2' dpi_count='3'><DPI1 value='1000' color='255'/>"
        "</Mouse_DPI>";
    const std::string mouse = "<Mouse><report_rate value='1'/><sleep_light value='12'/></Mouse>";
    // The value the target store had before the import, for settings a case expects untouched.
    const auto target = [](const std::string& key) { return ValidSetting(key, kTargetSet); };
    const OrderCase cases[] = {
        // Mouse_DPI is looked for first and found; Mouse then lies behind it and is not seen.
        {"Mouse ahead of Mouse_DPI imports only Mouse_DPI", true,
         "<profile><profileinfo><keyitems/>" + mouse + dpi + "</profileinfo></profile>",
         [target](ProfileFileTest& t) {
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiFlag), "1");
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(0)), "1000");
             EXPECT_EQ(t.Setting(t.target_, setting::kReportRate), target(setting::kReportRate));
             EXPECT_EQ(t.Setting(t.target_, setting::kSleepLight), target(setting::kSleepLight));
         }},
        {"Mouse_DPI then Mouse imports both; missing settings stay", true,
         "<profile><profileinfo>" + dpi + mouse + "</profileinfo></profile>",
         [target](ProfileFileTest& t) {
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiCount), "3");
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(0)), "1000");
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupRgb(0)), "255");
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(1)), target(setting::DpiGroupValue(1)));
             EXPECT_EQ(t.Setting(t.target_, setting::kReportRate), "1");
             EXPECT_EQ(t.Setting(t.target_, setting::kLiftoffHeight), target(setting::kLiftoffHeight));
         }},
        {"DPI2 ahead of DPI1 is not seen, nor sleep_light ahead of report_rate", true,
         "<profile><profileinfo><Mouse_DPI dpi_index='0' dpi_count='2'><DPI2 value='2000' color='2'/>"
         "<DPI1 value='1000' color='1'/><DPI3 value='3000' color='3'/></Mouse_DPI>"
         "<Mouse><sleep_light value='12'/><report_rate value='1'/></Mouse></profileinfo></profile>",
         [target](ProfileFileTest& t) {
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(0)), "1000");
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(1)), target(setting::DpiGroupValue(1)));
             EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(2)), "3000");
             EXPECT_EQ(t.Setting(t.target_, setting::kReportRate), "1");
             EXPECT_EQ(t.Setting(t.target_, setting::kSleepLight), target(setting::kSleepLight));
             // A missing attribute the mouse never receives is stored as empty text.
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiFlag), "");
         }},
        {"Mouse_DPI ahead of keyitems is not seen", true,
         "<profile><profileinfo>" + dpi +
             "<keyitems><item key_code='1' macro_value='1'/></keyitems>"
             "</profileinfo></profile>",
         [target](ProfileFileTest& t) {
             // Missing macro_type and other values read as 0.
             EXPECT_EQ(t.Keys(t.target_), (std::vector<KeyFunction>{Key(1, 0, 1, 0, 0, "")}));
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiFlag), target(setting::kDpiFlag));
         }},
        {"no keyitems at all: the rows are still deleted", true,
         "<profile><profileinfo>" + mouse + "</profileinfo></profile>",
         [](ProfileFileTest& t) { EXPECT_TRUE(t.Keys(t.target_).empty()); }},
        {"button values: missing and non-numeric read as 0, rows without a value are not stored", true,
         "<profile><profileinfo><keyitems><item key_code='4' macro_type='x' macro_value='12abc' "
         "macro_value2=''/><item key_code='5' macro_type='1' macro_value='0' macro_value2='0' "
         "macro_desc='none'/>"
         "<item macro_value2='-3' macro_desc='last'/></keyitems></profileinfo></profile>",
         [](ProfileFileTest& t) {
             // Key 5 has all-zero values and is dropped. The last row has no key code but value2
             // -3, so it is kept under key 0.
             EXPECT_EQ(t.Keys(t.target_),
                       (std::vector<KeyFunction>{Key(4, 0, 12, 0, 0, ""), Key(0, 0, 0, -3, 0, "last")}));
         }},
        {"lighting: rows only for modes the profile has", true,
         "<profile><profileinfo><Lightitems lightmode='3'><item light_mode='2' brightness='1' speed='0' "
         "color_value1='0' color_value2='0' color_value3='0' color_value4='0' color_value5='0' "
         "color_value6='0' color_value7='9'/>"
         "<item light_mode='8' brightness='1' speed='0' color_value1='0' color_value2='0' color_value3='0' "
         "color_value4='0' color_value5='0' color_value6='0' color_value7='0'/></Lightitems>"
         "</profileinfo></profile>",
         [](ProfileFileTest& t) {
             // Active mode comes from the lightmode attribute. Mode 2 is updated but keeps its
             // name, mode 0 keeps the target's brightness 2, and mode 8 gets no row.
             EXPECT_EQ(t.target_.GetActiveLightMode(kProfile), 3);
             const LightRecord two = t.Light(t.target_, 2);
             EXPECT_EQ(two.brightness, 1);
             EXPECT_EQ(two.speed, 0);
             EXPECT_EQ(two.color_values[6], 9);
             EXPECT_EQ(two.name, "mode 2");
             EXPECT_EQ(t.Light(t.target_, 0).brightness, 2);
             LightRecord none;
             EXPECT_FALSE(t.target_.GetLight(kProfile, 8, none));
         }},
        {"a model without lighting ignores Lightitems", false,
         "<profile><profileinfo><Lightitems lightmode='9'><item light_mode='2' "
         "brightness='77'/></Lightitems>" +
             mouse + "</profileinfo></profile>",
         [](ProfileFileTest& t) {
             // Lighting is left as set up: active mode 1, and mode 2 brightness (2+2)%5 = 4. The
             // Mouse section is still imported.
             EXPECT_EQ(t.target_.GetActiveLightMode(kProfile), 1);
             EXPECT_EQ(t.Light(t.target_, 2).brightness, 4);
             EXPECT_EQ(t.Setting(t.target_, setting::kReportRate), "1");
         }},
        {"without profileinfo the sections are looked for at the root's level", true,
         "<profile><keyitems><item key_code='2' macro_value='5'/></keyitems>" + mouse + "</profile>",
         [](ProfileFileTest& t) {
             EXPECT_EQ(t.Keys(t.target_), (std::vector<KeyFunction>{Key(2, 0, 5, 0, 0, "")}));
             EXPECT_EQ(t.Setting(t.target_, setting::kReportRate), "1");
         }},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets to a single "old" row so each case shows whether the file's rows replaced it.
        target_.DeleteKeyFunctions(kProfile);
        ASSERT_GT(target_.SaveKeyFunction(Key(9, 1, 1, 0, 0, "old")), 0);
        const auto path = folder_.Write("case.xml", c.xml);
        tasks_.tasks.clear();
        const ProfileImportResult result = ImportProfile(target_, kProfile, Rules(c.lighting), path, tasks_);
        ASSERT_TRUE(result.ok) << result.error;
        // Taken from the file name "case.xml".
        EXPECT_EQ(Name(target_), "case");
        EXPECT_EQ(tasks_.tasks, std::vector<int>{kTaskWriteAllSettings});
        c.check(*this);
        // Each case starts from the same settings and lighting.
        target_.Close();
        // Deletes the target database so SetUpStore builds a fresh one with the target values.
        std::filesystem::remove_all(folder_.path() / "target");
        SetUpStore(target_, "target", kTargetSet);
    }
}

// A byte order mark, LF-only line ends, extra blank and indented lines, and a missing declaration
// must all give the same database as the exported text.
TEST_F(ProfileFileTest, ByteOrderMarkLineEndsAndWhitespaceDoNotMatter) {
    ASSERT_GT(source_.SaveKeyFunction(Key(3, 4, 7, 2, 5, "宏 1")), 0);
    const std::string text = ReadFileBytes(Export(source_, "p.xml"));
    std::string lf;
    std::string spaced;
    for (const char c : text) {
        if (c != '\r') lf += c;
        spaced += c == '\n' ? std::string("\n\n \t ") : std::string(1, c);
    }
    // Drops everything up to and including the first CR LF, which is the declaration line.
    std::string no_declaration = text.substr(text.find("\r\n") + 2);
    const std::string variants[] = {text, "\xEF\xBB\xBF" + text, lf, "\xEF\xBB\xBF" + spaced, no_declaration};
    std::string expected;
    // Each variant is imported into a freshly set up store. The first variant's dump becomes the
    // reference the others must equal.
    for (std::size_t i = 0; i < std::size(variants); ++i) {
        SCOPED_TRACE(i);
        ConfigStore store;
        TempDir dir;
        SetUpStore(store, "", kTargetSet);
        RecordingTaskQueue tasks;
        const ProfileImportResult result =
            ImportProfile(store, kProfile, Rules(), dir.Write("p.xml", variants[i]), tasks);
        ASSERT_TRUE(result.ok) << result.error;
        store.Close();
        const std::string dump = DumpDatabase(store.Path());
        if (i == 0) expected = dump;
        EXPECT_EQ(dump, expected);
        std::filesystem::remove_all(folder_.path() / "db");
    }
    // Shows the compared dumps actually hold the imported row, so equal dumps are not just empty.
    EXPECT_NE(expected.find("宏 1"), std::string::npos);
}

// Every refused import must report an error, leave the target's database dump byte-identical and
// queue no task. Refusals cover file access, structure, encoding, truncation, size and a bad
// profile id.
TEST_F(ProfileFileTest, RefusedFilesChangeNothing) {
    ASSERT_GT(target_.SaveKeyFunction(Key(1, 1, 2, 0, 0, "kept")), 0);
    const std::string text = ReadFileBytes(Export(source_, "good.xml"));
    const std::string before = DumpDatabase(target_.Path());
    struct RefusedCase {
        std::string what;
        std::filesystem::path path;
        ProfileId profile = kProfile;
    };
    std::vector<RefusedCase> cases = {
        {"missing file", folder_.path() / "missing.xml"},
        {"a folder", folder_.path()},
        {"empty file", folder_.Write("empty.xml", "")},
        {"no profile root", folder_.Write("macro.xml", "<macro><profileinfo/></macro>")},
        {"two roots", folder_.Write("two.xml", "<profile/><profile/>")},
        {"invalid UTF-8 in a button text",
         folder_.Write("utf8.xml",
                       "<profile><profileinfo><keyitems><item key_code='1' macro_value='1' "
                       "macro_desc='\xE4\xB8'/></keyitems></profileinfo></profile>")},
        {"invalid UTF-8 in a setting",
         folder_.Write("utf8s.xml",
                       "<profile><profileinfo><Mouse><report_rate value='\xC0\xAF'/></Mouse>"
                       "</profileinfo></profile>")},
        {"a profile that does not exist", folder_.path() / "good.xml", 7},
        {"no active profile", folder_.path() / "good.xml", kNoProfile},
    };
    // Just past the last '>'. Cuts run from 0 in steps of 3 while below this point, so every
    // prefix loses at least that final '>'.
    const std::size_t body_end = text.rfind('>') + 1;
    for (std::size_t cut = 0; cut < body_end; cut += 3) {
        cases.push_back({"cut at " + std::to_string(cut),
                         folder_.Write("cut" + std::to_string(cut) + ".xml", text.substr(0, cut))});
    }
    const auto large = folder_.Write("large.xml", "<profile/>");
    // Grows the file one byte past kMaxXmlFileBytes, so only its size can be the reason for
    // refusal.
    std::filesystem::resize_file(large, kMaxXmlFileBytes + 1);
    cases.push_back({"larger than the limit", large});
    // Root can read a file with no permissions, so the unreadable case is added only for other
    // users.
    if (geteuid() != 0) {
        const auto locked = folder_.Write("locked.xml", text);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({"unreadable", locked});
    }
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileImportResult result = ImportProfile(target_, c.profile, Rules(), c.path, tasks_);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        ASSERT_EQ(DumpDatabase(target_.Path()), before);
    }
    EXPECT_TRUE(tasks_.tasks.empty());
}

// A database trigger aborts the one update that writes 'refuse', after earlier parts of the import
// have run. An unchanged dump, name and task queue show the import is all or nothing.
TEST_F(ProfileFileTest, StoreRefusalPartWayLeavesTheProfileAsItWas) {
    ASSERT_GT(source_.SaveKeyFunction(Key(3, 4, 7, 2, 5, "new")), 0);
    // A setting the mouse never receives, so only the store refuses it.
    ASSERT_TRUE(source_.SetValue(kProfile, setting::kESportsFlag, "refuse"));
    const auto path = Export(source_, "p.xml");
    ASSERT_GT(target_.SaveKeyFunction(Key(1, 1, 2, 0, 0, "kept")), 0);
    const std::string database = target_.Path();
    // Closed so the trigger can be added through a separate SQL run before the store is reopened.
    ASSERT_TRUE(target_.Close());
    // A setting near the end of the file is the one the store refuses.
    ASSERT_TRUE(testing::RunSql(database,
                                "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN NEW.value = "
                                "'refuse' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    ASSERT_TRUE(testing::OpenStore(target_, folder_.path() / "target"));
    const std::string before = DumpDatabase(database);

    const ProfileImportResult result = ImportProfile(target_, kProfile, Rules(), path, tasks_);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(DumpDatabase(database), before);
    EXPECT_TRUE(tasks_.tasks.empty());
    EXPECT_EQ(Name(target_), "Profile 1");
    // The store still accepts writes after the refused import.
    EXPECT_TRUE(target_.RenameProfile(kProfile, "still works"));
    EXPECT_EQ(Name(target_), "still works");
}

TEST_F(ProfileFileTest, ExportRefusals) {
    std::string error;
    // Rows from kProfile but name and settings from profile 5, which does not exist, so nothing is
    // written.
    EXPECT_FALSE(ExportProfile(source_, kProfile, 5, true, folder_.path() / "x.xml", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "x.xml"));
    // The target path is a folder.
    EXPECT_FALSE(ExportProfile(source_, kProfile, kProfile, true, folder_.path(), error));
    EXPECT_FALSE(error.empty());
    ConfigStore closed;
    // A store that was never opened.
    EXPECT_FALSE(ExportProfile(closed, kProfile, kProfile, true, folder_.path() / "y.xml", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ProfileFileTest, ButtonRowsComeFromTheGivenProfileAndTheRestFromTheActiveOne) {
    ASSERT_EQ(source_.AddProfile(ProfileRecord{0, "Other", "", 0, 0}), 2);
    KeyFunction other = Key(6, 1, 8, 0, 0, "other profile");
    other.profile = 2;
    ASSERT_GT(source_.SaveKeyFunction(other), 0);
    const auto path = folder_.path() / "mixed.xml";
    std::string error;
    // Rows from profile 2, name and settings from kProfile. The two xpath reads show which profile
    // fed each part.
    ASSERT_TRUE(ExportProfile(source_, 2, kProfile, true, path, error)) << error;
    std::string output;
    ASSERT_EQ(
        RunXmllint("--xpath 'string(/profile/profileinfo/keyitems/item/@macro_desc)' " + ShellQuoted(path),
                   output),
        0);
    EXPECT_EQ(output.substr(0, output.find_last_not_of('\n') + 1), "other profile");
    ASSERT_EQ(RunXmllint("--xpath 'string(/profile/profileinfo/@name)' " + ShellQuoted(path), output), 0);
    EXPECT_EQ(output.substr(0, output.find_last_not_of('\n') + 1), "Profile 1");
}

// `text` with the value of `attribute` in the first element that begins with `element` replaced;
// an empty `value` of nullptr removes the attribute.
std::string WithAttribute(std::string text, const std::string& element, const std::string& attribute,
                          const char* value) {
    // Finds the element, then the first occurrence of the attribute after it.
    const std::size_t at = text.find("<" + element);
    EXPECT_NE(at, std::string::npos) << element;
    const std::size_t start = text.find(" " + attribute + "=\"", at);
    EXPECT_NE(start, std::string::npos) << attribute;
    // start is at the space before the name, so start + size + 3 skips the space, the name, '='
    // and the opening quote. end lands one past the closing quote.
    const std::size_t end = text.find('"', start + attribute.size() + 3) + 1;
    // A replacement of ` value="1234"` keeps the leading space. Removal drops the space too.
    const std::string replaced = value ? " " + attribute + "=\"" + value + "\"" : std::string();
    return text.replace(start, end - start, replaced);
}

// Each out-of-range, malformed or missing value must refuse the whole file. The message must name
// the element and the quoted value, the dump must stay unchanged and no task may be queued.
TEST_F(ProfileFileTest, AValueThePagesWouldNotStoreRefusesTheWholeFile) {
    ASSERT_GT(source_.SaveKeyFunction(Key(3, 1, 7, 0, 0, "new button")), 0);
    ASSERT_GT(target_.SaveKeyFunction(Key(1, 1, 2, 0, 0, "kept")), 0);
    const std::string good = ReadFileBytes(Export(source_, "good.xml"));
    const std::string before = DumpDatabase(target_.Path());
    struct BadValue {
        const char* element;
        const char* attribute;
        const char* value;  // nullptr: the attribute is missing
    };
    const BadValue cases[] = {
        {"Mouse_DPI", "dpi_count", "99"},
        {"Mouse_DPI", "dpi_count", "0"},
        {"Mouse_DPI", "dpi_count", "abc"},
        {"Mouse_DPI", "dpi_index", "77"},
        {"Mouse_DPI", "dpi_index", "3"},  // the file's count is 3: stages 0 to 2
        {"Mouse_DPI", "dpi_index", "-1"},
        {"Mouse_DPI", "dpi_index", nullptr},
        {"DPI2", "value", "abc"},
        {"DPI2", "value", "12x"},
        {"DPI3", "value", "0"},
        {"DPI6", "value", "99999999"},
        {"DPI4", "color", "-1"},
        {"DPI4", "color", "16777216"},
        {"DPI1", "color", nullptr},
        {"sleep_light", "value", "0"},
        {"sleep_light", "value", "abc"},
        {"sleep_light", "value", "7"},
        {"sleep_light", "value", nullptr},
        {"liftoff_height", "value", "200"},
        {"liftoff_height", "value", "0"},
        {"button_respondtime", "value", "255"},
        {"button_respondtime", "value", "21"},
        {"button_respondtime", "value", " 5"},
        {"report_rate", "value", "3"},
        {"report_rate", "value", "x"},
        {"sensor_flag", "value", "1"},
        {"sensor_flag", "value", "32"},
        {"move_wakeup", "value", "2"},
        {"move_closelight", "value", "-1"},
        {"Lightitems", "lightmode", "x"},
        {"item light_mode=\"2\"", "brightness", "5"},
        {"item light_mode=\"0\"", "speed", "9"},
        {"item light_mode=\"3\"", "color_value3", "16777216"},
        {"item light_mode=\"1\"", "color_value7", "red"},
        {"item light_mode=\"1\"", "light_mode", "one"},
    };
    for (const BadValue& c : cases) {
        const std::string shown = c.value ? c.value : "(missing)";
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + " " + shown);
        const auto path = folder_.Write("bad.xml", WithAttribute(good, c.element, c.attribute, c.value));
        const ProfileImportResult result = ImportProfile(target_, kProfile, Rules(), path, tasks_);
        EXPECT_FALSE(result.ok);
        // The message names the element and the value.
        const std::string element = std::string(c.element).substr(0, std::string(c.element).find(' '));
        EXPECT_NE(result.error.find(element), std::string::npos) << result.error;
        // A missing attribute is expected to appear as an empty quoted pair.
        EXPECT_NE(result.error.find("\"" + std::string(c.value ? c.value : "") + "\""), std::string::npos)
            << result.error;
        ASSERT_EQ(DumpDatabase(target_.Path()), before);
    }
    EXPECT_TRUE(tasks_.tasks.empty());
    // The untouched file is taken.
    EXPECT_TRUE(ImportProfile(target_, kProfile, Rules(), folder_.Write("good.xml", good), tasks_).ok);
}

// Values inside the accepted ranges are stored exactly as the file has them, with no snapping or
// rewriting. rate_replaced stays empty for each case.
TEST_F(ProfileFileTest, ValuesTheMouseTakesAsTheFileHasThem) {
    const std::string good = ReadFileBytes(Export(source_, "good.xml"));
    struct Taken {
        const char* what;
        std::string text;
        std::function<void(ProfileFileTest&)> check;
    };
    const Taken cases[] = {
        {"a DPI between the sensor's grid points is stored as the file has it",
         WithAttribute(good, "DPI2", "value", "1234"),
         [](ProfileFileTest& t) { EXPECT_EQ(t.Setting(t.target_, setting::DpiGroupValue(1)), "1234"); }},
        {"values the mouse never receives are not checked",
         WithAttribute(
             WithAttribute(WithAttribute(good, "Mouse_DPI", "dpi_flag", "x"), "scroll_flag", "value", "abc"),
             "item light_mode=\"1\"", "direction", "q"),
         [](ProfileFileTest& t) {
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiFlag), "x");
             EXPECT_EQ(t.Setting(t.target_, setting::kScrollFlag), "abc");
             // The light row holds integers, and an unchecked "q" is stored as 0.
             EXPECT_EQ(t.Light(t.target_, 1).direction, 0);
         }},
        {"the highest values the pages store",
         WithAttribute(
             WithAttribute(WithAttribute(good, "Mouse_DPI", "dpi_count", "6"), "Mouse_DPI", "dpi_index", "5"),
             "button_respondtime", "value", "20"),
         [](ProfileFileTest& t) {
             EXPECT_EQ(t.Setting(t.target_, setting::kDpiIndex), "5");
             EXPECT_EQ(t.Setting(t.target_, setting::kButtonRespondTime), "20");
         }},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileImportResult result =
            ImportProfile(target_, kProfile, Rules(), folder_.Write("taken.xml", c.text), tasks_);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(result.rate_replaced);
        c.check(*this);
    }
}

// An exported report-rate code of 64 is imported under two rate limits.
TEST_F(ProfileFileTest, AReportRateTheMouseDoesNotOfferBecomesItsHighestRate) {
    ASSERT_TRUE(source_.SetValue(kProfile, setting::kReportRate, "64"));  // 8000 Hz
    const auto path = Export(source_, "fast.xml");
    struct RateCase {
        int highest_rate_index;
        const char* stored;
        bool replaced;
    };
    const RateCase cases[] = {
        {0, "1", true},    // offers 125 to 1000 Hz
        {7, "64", false},  // offers up to 8000 Hz
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.highest_rate_index);
        ProfileImportRules rules = Rules();
        rules.highest_rate_index = c.highest_rate_index;
        const ProfileImportResult result = ImportProfile(target_, kProfile, rules, path, tasks_);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(Setting(target_, setting::kReportRate), c.stored);
        ASSERT_EQ(result.rate_replaced.has_value(), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(result.rate_replaced->file_code, 64);
            EXPECT_EQ(result.rate_replaced->used_code, 1);
        }
    }
}

}  // namespace
}  // namespace tarnwick

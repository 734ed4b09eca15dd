/*
 * Tests DeviceDescription against catalogue and description files written into a temporary folder,
 * and separately tests ParseColourText. The fixture loads a two-model catalogue and points a
 * ConfigStore at a user folder. Each test then rewrites device/test_m.xml, calls Load with a
 * device type and variant, and checks the DescriptionLoad flags, the accessors, or what
 * WriteDefaults puts into the active profile. Several tests show that numbered siblings are found
 * only when they are in order. They also show that a failed or partial load keeps earlier values
 * while still switching the store.
 */
#include "catalog/device_description.h"

#include <gtest/gtest.h>

#include "catalog/device_catalog.h"
#include "store/config_store.h"
#include "store/setting_keys.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::TempDir;

// Type 11 maps to device_attr test_m, which names both the description file LoadWith writes and
// the store file test_m_data.db. The second model makes the lookup pick by type.
constexpr char kConfig[] = R"(<config><device>
  <mouse name="Test Mouse" device_type="11" device_attr="test_m"/>
  <mouse name="Other" device_type="12" device_attr="other_m"/></device></config>)";

// The input is deliberately uneven: dpi_1/dpi_3/dpi_2 and light_1/light_3/light_2 are out of
// order, the second key has a one-number rect and no direction, and show_lod is 2 rather than 1.
constexpr char kDescription[] = R"(<mouse>
  <image_file mouse_img="test_top.png"/>
  <menu light="0"/>
  <custom show_dpitips="1" show_savetips="0" show_lod="2" show_sensor="1"/>
  <firmware url="https://updates.example.com/fw/"/>
  <mouse_key>
    <key name="700" key_value="0" direction="1" rect="10#20#30" func_desc="106" func_type="1" func_value="1"/>
    <key name="701" key_value="5" rect="7" func_desc="142" func_type="5" func_value="3"/>
  </mouse_key>
  <mouse_info>
    <dpi_info default_dpi="2" dpi_count="4">
      <dpi_1 value="400" color="#FF8000"/><dpi_3 value="1600" color="#0000FF"/><dpi_2 value="900" color="#00FF00"/>
    </dpi_info>
    <report_rate default_value="1"/>
    <sleep_light value="6"/><move_wakeup value="1"/><move_closelight value="0"/><lod value="2"/>
    <light_info><light_1 enable="1"/><light_3 enable="1"/><light_2 enable="1"/></light_info>
  </mouse_info></mouse>)";

class DeviceDescriptionTest : public ::testing::Test {
  protected:
    // The store's files land under user/db, as the check for user/db/test_m_data.db shows, so that
    // folder is created before any load.
    void SetUp() override {
        dir_.Write("config.xml", kConfig);
        catalog_.Load(dir_.path(), dir_.path() / "skin", nullptr);
        store_.SetDataFolder((dir_.path() / "user").string());
        std::filesystem::create_directories(dir_.path() / "user" / "db");
    }

    // Every call overwrites the same device/test_m.xml and reuses description_, so a test can load
    // twice and see what the second load keeps.
    DescriptionLoad LoadWith(const std::string& description, Variant variant = Variant::A, int type = 11) {
        dir_.Write("device/test_m.xml", description);
        return description_.Load(catalog_, type, dir_.path(), store_, variant);
    }

    std::string Setting(const std::string& key) {
        std::string value;
        store_.GetValue(store_.GetActiveProfile(), key, value);
        return value;
    }

    // Declared first, so it is destroyed last, after the store and description that work on files
    // inside it.
    TempDir dir_;
    DeviceCatalog catalog_;
    ConfigStore store_;
    DeviceDescription description_;
};

// Hex pairs after the first character become red, green and blue in 0xBBGGRR order: #FF8000 gives
// 0x0080FF = 128*256+255. A lone last digit is a component of its own (#123 gives 0x12 and 0x3, so
// 0x0312). The first character is skipped whatever it is, digits past six are ignored, and empty
// or bare # gives 0.
TEST(ColourText, ComponentsByLength) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#FF8000", 128 * 256 + 255},
        {"#0000FF", 0xFF0000},
        {"#12", 0x12},
        {"#123", 0x0312},
        {"#1234", 0x3412},
        {"#12345", 0x053412},
        {"", 0},
        {"#", 0},
        {"xAABBCC", 0xCCBBAA},
        {"#FFFFFFFF", 0xFFFFFF},
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(ParseColourText(text), colour) << text;
}

// A full load sets every flag, takes the name from the catalogue, opens a store named from
// device_attr and prefixes the image with device/.
TEST_F(DeviceDescriptionTest, ReadsEveryPartAndSwitchesTheStore) {
    const DescriptionLoad found = LoadWith(kDescription);
    EXPECT_TRUE(found.model_found && found.store_opened && found.file_read && found.keys && found.lights);
    EXPECT_EQ(description_.device_name(), "Test Mouse");
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "user" / "db" / "test_m_data.db"));
    EXPECT_EQ(description_.picture(), "device/test_top.png");
    EXPECT_FALSE(description_.lighting_page());
    EXPECT_TRUE(description_.show_dpi_tips());
    EXPECT_FALSE(description_.show_save_tips());
    EXPECT_FALSE(description_.show_lod()) << "a flag is on only for exactly 1";
    EXPECT_EQ(description_.firmware_url(), "https://updates.example.com/fw/");

    ASSERT_EQ(description_.buttons().size(), 2u);
    const DescriptionButton& first = description_.buttons()[0];
    EXPECT_EQ(first.name, "700");
    // The rect 10#20#30 splits on # into x1, x2 and y; direction comes from its own attribute.
    EXPECT_EQ((std::array{first.x1, first.x2, first.y, first.direction}), (std::array{10, 20, 30, 1}));
    const DescriptionButton& short_rect = description_.buttons()[1];
    // A one-number rect fills x1 only, and the missing parts read 0.
    EXPECT_EQ((std::array{short_rect.x1, short_rect.x2, short_rect.y}), (std::array{7, 0, 0}));

    // For key 701, key_value 5 fills both key_code and layout_value, the key name becomes
    // layout_desc, and func_type, func_value and func_desc fill the macro fields.
    const KeyFunction& factory = description_.button_defaults()[1];
    EXPECT_EQ(factory.key_code, 5);
    EXPECT_EQ(factory.layout_value, 5);
    EXPECT_EQ(factory.layout_desc, "701");
    EXPECT_EQ(factory.macro_type, 5);
    EXPECT_EQ(factory.macro_value, 3);
    EXPECT_EQ(factory.macro_desc, "142");

    // light_2 is found past light_3, so the search for light_3 starts after it and fails.
    EXPECT_TRUE(description_.light_zone(1));
    EXPECT_TRUE(description_.light_zone(2));
    EXPECT_FALSE(description_.light_zone(3));
}

// Variant B does not read the custom element, so show_savetips 0 and show_lod 2 do not clear these
// flags.
TEST_F(DeviceDescriptionTest, VariantBReadsNoCustomElement) {
    LoadWith(kDescription, Variant::B);
    EXPECT_TRUE(description_.show_save_tips());
    EXPECT_TRUE(description_.show_lod());
}

// A second load with only a firmware element updates the URL but keeps the lighting flag and the
// two buttons from the first load.
TEST_F(DeviceDescriptionTest, MissingPartsKeepThePreviousModelsValues) {
    LoadWith(kDescription);
    const DescriptionLoad second = LoadWith("<mouse><firmware url=\"new\"/></mouse>");
    EXPECT_FALSE(second.menu);
    EXPECT_FALSE(description_.lighting_page()) << "no menu element keeps the previous flag";
    EXPECT_EQ(description_.buttons().size(), 2u);
    EXPECT_EQ(description_.firmware_url(), "new");

    // An empty file, an unterminated one and a wrong root all fail to read, yet the store is still
    // switched and earlier values survive.
    for (const char* broken : {"", "<mouse><menu light=\"1\"", "<other/>"}) {
        const DescriptionLoad found = LoadWith(broken);
        EXPECT_FALSE(found.file_read) << broken;
        EXPECT_TRUE(found.store_opened) << "the store is switched all the same";
        EXPECT_EQ(description_.firmware_url(), "new");
    }
}

// With dpi_only false the description's defaults go into the active profile and the default report
// rate is returned. dpi_2 is found past dpi_3, so stage 1 gets 900 and stage 2 keeps 2400.
TEST_F(DeviceDescriptionTest, WriteDefaultsStoresTheModelDefaults) {
    LoadWith(kDescription);
    ASSERT_NE(store_.AddProfile({}), 0);
    store_.SetActiveProfile(1);
    EXPECT_EQ(description_.WriteDefaults(false, store_, Variant::A), 1);
    EXPECT_EQ(Setting(setting::kDpiIndex), "2");
    EXPECT_EQ(Setting(setting::kDpiFlag), "4");
    EXPECT_EQ(Setting(setting::kDpiCount), "4");
    EXPECT_EQ(Setting(setting::DpiGroupValue(0)), "400");
    EXPECT_EQ(Setting(setting::DpiGroupRgb(0)), std::to_string(128 * 256 + 255));
    EXPECT_EQ(Setting(setting::DpiGroupValue(1)), "900");
    EXPECT_EQ(Setting(setting::DpiGroupValue(2)), "2400")
        << "dpi_3 before dpi_2 is passed over: default stays";
    EXPECT_EQ(Setting(setting::kReportRate), "1");
    EXPECT_EQ(Setting(setting::kSleepLight), "6");
    EXPECT_EQ(Setting(setting::kMoveWakeup), "1");
    EXPECT_EQ(Setting(setting::kMoveCloseLight), "0");
    EXPECT_EQ(Setting(setting::kLiftoffHeight), "2");
    EXPECT_EQ(description_.DefaultReportRate(), 1);
}

// DPI-only writes the count, returns nothing and leaves sleep at the profile's 1. A full variant B
// write then sets sleep to 6 but leaves lod at 1.
TEST_F(DeviceDescriptionTest, DpiOnlyAndVariantBLeaveTheOtherSettings) {
    LoadWith(kDescription);
    store_.AddProfile({});
    store_.SetActiveProfile(1);
    EXPECT_EQ(description_.WriteDefaults(true, store_, Variant::A), std::nullopt);
    EXPECT_EQ(Setting(setting::kDpiCount), "4");
    EXPECT_EQ(Setting(setting::kSleepLight), "1");
    description_.WriteDefaults(false, store_, Variant::B);
    EXPECT_EQ(Setting(setting::kSleepLight), "6");
    EXPECT_EQ(Setting(setting::kLiftoffHeight), "1") << "variant B does not read lod";
}

// A report_rate placed before dpi_info is not found, so nothing is returned and the profile keeps
// 2, while dpi_count 3 is still written.
TEST_F(DeviceDescriptionTest, ReportRateBeforeDpiInfoIsNotFound) {
    LoadWith(
        R"(<mouse><mouse_info><report_rate default_value="4"/><dpi_info dpi_count="3"/></mouse_info></mouse>)");
    store_.AddProfile({});
    store_.SetActiveProfile(1);
    EXPECT_EQ(description_.WriteDefaults(false, store_, Variant::A), std::nullopt);
    EXPECT_EQ(Setting(setting::kDpiCount), "3");
    EXPECT_EQ(Setting(setting::kReportRate), "2");
}

// Type 101 has no catalogue entry, yet a store named _data.db is opened, unlike types 0 and 77
// below.
TEST_F(DeviceDescriptionTest, UnknownTypeHasNoModelButStillOpensAStore) {
    const DescriptionLoad found = LoadWith(kDescription, Variant::A, 101);
    EXPECT_FALSE(found.model_found);
    EXPECT_EQ(description_.device_name(), "");
    EXPECT_FALSE(found.file_read);
    EXPECT_TRUE(found.store_opened);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "user" / "db" / "_data.db"));
}

// No device selected (or one the catalogue no longer has): the previous model's store is closed
// and no stray "_data.db" appears.
TEST_F(DeviceDescriptionTest, NoSelectedDeviceOpensNoStore) {
    // The first load leaves a store open, so the loop can see types 0 and 77 close it.
    LoadWith(kDescription);
    ASSERT_TRUE(store_.IsOpen());
    for (int type : {0, 77}) {
        const DescriptionLoad found = LoadWith(kDescription, Variant::A, type);
        EXPECT_FALSE(found.store_opened) << type;
        EXPECT_FALSE(store_.IsOpen()) << type;
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "user" / "db" / "_data.db")) << type;
    }
}

}  // namespace
}  // namespace tarnwick

#include "device/worker/profile_setup.h"

#include <gtest/gtest.h>

#include "catalog/device_description.h"
#include "store/config_store.h"
#include "store/setting_keys.h"
#include "support/temp_dir.h"
#include "worker_fixture.h"

namespace tarnwick::testing {
namespace {

constexpr int kVireo = 11;

// A program folder with the shipped config.xml and a description of our own for the Vireo.
class ProfileSetUpTest : public ::testing::Test {
  protected:
    void Load(Variant variant, const std::string& lights) {
        program_.Write("config.xml", ReadFileBytes(SourceDir() / "data" / "config.xml"));
        program_.Write(
            "device/tarnwick_m1.xml",
            "<mouse><mouse_info><dpi_info default_dpi=\"1\" dpi_count=\"3\"><dpi_1 value=\"700\"/></dpi_info>"
            "<light_info>" +
                lights + "</light_info></mouse_info></mouse>");
        std::filesystem::create_directories(data_.path() / "db");
        store_.SetDataFolder(data_.path().string() + "/");
        store_.SetVariant(variant);
        catalog_ = LoadTestCatalog(program_.path());
        ASSERT_TRUE(description_.Load(*catalog_, kVireo, program_.path(), store_, variant).file_read);
    }
    std::string Setting(ProfileId profile, const std::string& key) {
        std::string value;
        store_.GetValue(profile, key, value);
        return value;
    }

    TempDir program_;
    TempDir data_;
    ConfigStore store_;
    std::shared_ptr<DeviceCatalog> catalog_;
    DeviceDescription description_;
};

TEST_F(ProfileSetUpTest, NewDatabaseGetsFourNamedProfilesWithProfileOneActive) {
    for (Variant variant : {Variant::A, Variant::B}) {
        store_.Close();
        std::filesystem::remove_all(data_.path() / "db");
        Load(variant, "<light_1 enable=\"1\"/>");
        const ProfileSetUp set_up = SetUpProfiles(store_, description_, variant, "Profil");
        EXPECT_EQ(set_up.active, 1);
        EXPECT_EQ(set_up.name, "Profil 1");
        std::vector<ProfileRecord> profiles;
        ASSERT_EQ(store_.ListProfiles(profiles), 4);
        EXPECT_EQ(profiles[3].name, "Profil 4");
        EXPECT_EQ(store_.GetActiveProfile(), 1);
        // Variant A loads the description's defaults into every new profile; B keeps the built-in ones.
        for (ProfileId p = 1; p <= 4; ++p) {
            EXPECT_EQ(Setting(p, setting::DpiGroupValue(0)) == "700", variant == Variant::A) << p;
        }
        // A second set-up adds nothing.
        SetUpProfiles(store_, description_, variant, "Profil");
        EXPECT_EQ(store_.ListProfiles(profiles), 4);
    }
}

// An interrupted first start left some of the four profiles: the rest are made as for a new
// database, with their setting rows and (variant A) the description's defaults.
TEST_F(ProfileSetUpTest, MissingProfilesAreCompletedAndTheActiveOneKept) {
    for (int present = 1; present <= 3; ++present) {
        SCOPED_TRACE(present);
        store_.Close();
        std::filesystem::remove_all(data_.path() / "db");
        Load(Variant::A, "");
        for (int n = 1; n <= present; ++n)
            ASSERT_EQ(store_.AddProfile({.name = "Mine " + std::to_string(n)}), n);
        ASSERT_TRUE(store_.SetActiveProfile(present));

        const ProfileSetUp set_up = SetUpProfiles(store_, description_, Variant::A, "Profil");
        EXPECT_EQ(set_up.active, present);
        std::vector<ProfileRecord> profiles;
        ASSERT_EQ(store_.ListProfiles(profiles), 4);
        EXPECT_EQ(profiles[0].name, "Mine 1");
        EXPECT_EQ(profiles[3].name, "Profil 4");
        for (ProfileId p = present + 1; p <= 4; ++p) {
            EXPECT_EQ(Setting(p, setting::DpiGroupValue(0)), "700") << p;
            EXPECT_EQ(Setting(p, "doubleclick_time"), "550") << p;  // the last built-in row
        }
        // The profiles that were there keep their own values.
        EXPECT_EQ(Setting(1, setting::DpiGroupValue(0)), "800");
    }
}

TEST_F(ProfileSetUpTest, ProfileOneBecomesActiveWhenNoneIs) {
    Load(Variant::A, "");
    SetUpProfiles(store_, description_, Variant::A, "P");
    ASSERT_TRUE(store_.SetActiveProfile(99));  // no row: every status is 0 now
    EXPECT_EQ(store_.GetActiveProfile(), 0);
    EXPECT_EQ(SetUpProfiles(store_, description_, Variant::A, "P").active, 1);
    EXPECT_EQ(store_.GetActiveProfile(), 1);
}

TEST_F(ProfileSetUpTest, ClosedStoreGivesNoProfileAndAnEmptyName) {
    Load(Variant::A, "");
    store_.Close();
    const ProfileSetUp set_up = SetUpProfiles(store_, description_, Variant::A, "P");
    EXPECT_EQ(set_up.active, 0);
    EXPECT_EQ(set_up.name, "");
}

TEST_F(ProfileSetUpTest, LightRowsFollowTheEnabledZones) {
    Load(Variant::A, "<light_3 enable=\"1\"/><light_6 enable=\"1\"/>");
    SetUpProfiles(store_, description_, Variant::A, "P");
    EnsureLightRows(store_, 2, description_);
    std::vector<LightRecord> rows;
    ASSERT_EQ(store_.ListLights(2, rows), 2);
    EXPECT_EQ(rows[0].mode, 3);
    EXPECT_EQ(rows[0].config_func, 0x11);
    EXPECT_EQ(rows[0].reserved, 282);
    EXPECT_EQ(rows[0].brightness, 4);
    EXPECT_EQ(rows[0].speed, 2);
    EXPECT_EQ(rows[0].color_values[2], 0xFF0000);
    EXPECT_EQ(rows[1].mode, 0);
    // Mode 1 is marked active though it has no row: no row is active.
    EXPECT_EQ(store_.GetActiveLightMode(2), 0);
    EnsureLightRows(store_, 2, description_);
    EXPECT_EQ(store_.ListLights(2, rows), 2);
    EXPECT_EQ(store_.CountLights(1), 0);
}

}  // namespace
}  // namespace tarnwick::testing

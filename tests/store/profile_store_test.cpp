// Profiles and per-profile settings: ids, default rows of both variants, setter and getter rules.
#include <gtest/gtest.h>

#include <set>

#include "store/config_store.h"
#include "store/default_settings.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::kChineseName;
using testing::RawDb;
using testing::StoreTest;

// The default rows as the file holds them, in insertion order: "key=value" per row.
std::vector<std::string> StoredDefaults(const std::string& path, ProfileId profile) {
    // Opens its own raw connection, separate from the store, to check what actually reached the
    // file.
    RawDb raw(path);
    // The id is a number, so it is appended unquoted. Ordering by config_id gives insertion order.
    return raw.Column("SELECT key || '=' || value FROM t_configdata WHERE profile = " +
                      std::to_string(profile) + " ORDER BY config_id");
}

// The three arguments are the values that differ between variants: A uses "0", "6", "6" and B uses
// "1", "5", "5".
std::vector<std::string> ExpectedDefaults(const char* move_wakeup, const char* dpi_flag,
                                          const char* dpi_count) {
    // Thirty-nine rows in all; each profile's count checks below rely on this number.
    return {"version=1.0.1",
            "sleep_light=1",
            std::string("move_wakeup=") + move_wakeup,
            "move_closelight=1",
            "liftoff_height=1",
            "report_rate=2",
            "report_rate_wireless=1",
            "report_count=4",
            "report_flag=127",
            "button_respondtime=8",
            "sensor_flag=53",
            "scroll_flag=1",
            "e-sports_flag=0",
            "leftbtn_lock=1",
            std::string("dpi_flag=") + dpi_flag,
            "dpi_index=1",
            std::string("dpi_count=") + dpi_count,
            "dpi_group0_value=800",
            "dpi_group1_value=1600",
            "dpi_group2_value=2400",
            "dpi_group3_value=3200",
            "dpi_group4_value=6400",
            "dpi_group5_value=26000",
            "dpi_group6_value=26000",
            "dpi_group7_value=0",
            "dpi_group0_rgb=255",
            "dpi_group1_rgb=16711680",
            "dpi_group2_rgb=65280",
            "dpi_group3_rgb=65535",
            "dpi_group4_rgb=16711935",
            "dpi_group5_rgb=16776960",
            "dpi_group6_rgb=16712191",
            "dpi_group7_rgb=16777215",
            "dpi_group8_rgb=2139135",
            "mouse_speed=10",
            "mouse_sensitivity=1",
            "wheel_scrollflag=0",
            "wheel_scrolllines=3",
            "doubleclick_time=550"};
}

TEST_F(StoreTest, FourProfilesGetIdsOneToFourWithTheVariantADefaults) {
    Open();
    // Ids start at 1 and follow in order, one per AddProfile.
    for (ProfileId expected = 1; expected <= 4; ++expected) {
        EXPECT_EQ(store_.AddProfile({.name = "Profile " + std::to_string(expected)}), expected);
    }
    for (ProfileId id = 1; id <= 4; ++id) {
        EXPECT_EQ(StoredDefaults(DbPath(), id), ExpectedDefaults("0", "6", "6")) << "profile " << id;
    }
    RawDb raw(DbPath());
    // Four profiles times 39 rows gives 156.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), 4 * 39);
}

TEST_F(StoreTest, ProfileAndItsSettingsAreOneTransaction) {
    Open();
    const std::uint32_t before = ChangeCounter();
    ASSERT_EQ(store_.AddProfile({}), 1);
    // The profile row and its 39 defaults are written in one transaction, so the counter moves by
    // exactly one.
    EXPECT_EQ(ChangeCounter() - before, 1u);
}

TEST_F(StoreTest, VariantBWakesOnMovementWithFiveDpiStages) {
    // The variant is set before Open, so profiles made afterwards take the B defaults.
    store_.SetVariant(Variant::B);
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    EXPECT_EQ(StoredDefaults(DbPath(), 1), ExpectedDefaults("1", "5", "5"));
}

TEST(DefaultSettings, ListsThirtyNineKeysWithNoRepeats) {
    for (Variant variant : {Variant::A, Variant::B}) {
        std::set<std::string_view> keys;
        // A set drops repeated keys, so its size equals kDefaultSettingCount only if every key is
        // distinct.
        for (const DefaultSetting& s : DefaultSettings(variant)) keys.insert(s.key);
        EXPECT_EQ(keys.size(), kDefaultSettingCount);
    }
}

TEST_F(StoreTest, NewProfileIgnoresTheRecordsStatusAndType) {
    Open();
    // The type 7 and active status given here are replaced by 0 on insert, so the new profile is
    // not active.
    ProfileRecord record{.name = kChineseName, .app = "app.exe", .type = 7, .status = kProfileActive};
    ASSERT_EQ(store_.AddProfile(record), 1);
    std::vector<ProfileRecord> list;
    ASSERT_EQ(store_.ListProfiles(list), 1);
    EXPECT_EQ(list[0],
              (ProfileRecord{.profile = 1, .name = kChineseName, .app = "app.exe", .type = 0, .status = 0}));
    // GetActiveProfile returns 0 when no profile is marked active.
    EXPECT_EQ(store_.GetActiveProfile(), 0);
}

TEST_F(StoreTest, ProfileNamesAreStoredAsUtf8AndReadBackUnchanged) {
    Open();
    const struct {
        const char* name;
        std::string in;
        std::string stored;
    } cases[] = {
        {"chinese", kChineseName, kChineseName},
        {"quotes and semicolons", "O'Brien\"; DROP TABLE t_profile_data; --",
         "O'Brien\"; DROP TABLE t_profile_data; --"},
        {"invalid utf-8 becomes empty", "bad \xFF\xFE name", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileId id = store_.AddProfile({.name = c.in});
        ASSERT_GT(id, 0);
        // Pre-filled so the check shows GetProfileName overwrites its output rather than leaving
        // it.
        std::string name = "stale";
        EXPECT_TRUE(store_.GetProfileName(id, name));
        EXPECT_EQ(name, c.stored);
        RawDb raw(DbPath());
        // Checks the stored form in the file itself, not just the value the store reads back.
        EXPECT_EQ(raw.Column("SELECT name FROM t_profile_data WHERE profile = " + std::to_string(id)),
                  std::vector<std::string>{c.stored});
        // Renaming goes through the same boundary.
        EXPECT_TRUE(store_.RenameProfile(id, c.in));
        EXPECT_TRUE(store_.GetProfileName(id, name));
        EXPECT_EQ(name, c.stored);
    }
    RawDb raw(DbPath());
    // The table still exists, showing the quoted text was stored as data and never run.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM sqlite_master WHERE name = 't_profile_data'"), 1);
}

TEST_F(StoreTest, RenameToEmptyNameIsStoredAndUnknownIdsAreQuiet) {
    Open();
    ASSERT_EQ(store_.AddProfile({.name = "old"}), 1);
    EXPECT_TRUE(store_.RenameProfile(1, ""));
    std::string name = "stale";
    EXPECT_TRUE(store_.GetProfileName(1, name));
    EXPECT_EQ(name, "");
    // Renaming an id with no row reports success and changes nothing. GetProfileName then returns
    // false and `name` stays "".
    EXPECT_TRUE(store_.RenameProfile(42, "nobody"));
    EXPECT_FALSE(store_.GetProfileName(42, name));
    EXPECT_EQ(name, "");
}

TEST_F(StoreTest, ListProfilesReplacesWhatTheListHeld) {
    Open();
    for (const char* name : {"a", "b", "c"}) store_.AddProfile({.name = name});
    // Five junk entries are present beforehand. ListProfiles clears them and returns only the
    // three real profiles.
    std::vector<ProfileRecord> list(5, ProfileRecord{.profile = 99, .name = "junk"});
    ASSERT_EQ(store_.ListProfiles(list), 3);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Profiles come back in id order 1 to 3, named "a", "b", "c".
        EXPECT_EQ(list[i].profile, i + 1);
        EXPECT_EQ(list[i].name, std::string(1, static_cast<char>('a' + i)));
    }
}

TEST_F(StoreTest, ActiveProfileIsExactlyOneRowAfterSetting) {
    Open();
    for (int i = 0; i < 4; ++i) store_.AddProfile({});
    EXPECT_EQ(store_.GetActiveProfile(), 0);
    EXPECT_TRUE(store_.SetActiveProfile(1));
    EXPECT_TRUE(store_.SetActiveProfile(3));
    EXPECT_EQ(store_.GetActiveProfile(), 3);
    RawDb raw(DbPath());
    // Setting profile 3 cleared the mark on profile 1, so exactly one row has status 1.
    EXPECT_EQ(raw.Column("SELECT profile FROM t_profile_data WHERE status = 1"),
              std::vector<std::string>{"3"});
    // An id without a row leaves no profile active and still reports success.
    EXPECT_TRUE(store_.SetActiveProfile(77));
    EXPECT_EQ(store_.GetActiveProfile(), 0);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_profile_data WHERE status = 1"), 0);
}

TEST_F(StoreTest, SetValueOnlyUpdatesExistingRows) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    RawDb raw(DbPath());
    const long long rows = raw.Number("SELECT count(*) FROM t_configdata");

    // SetValue reports success even when no row matches; it never inserts a missing key or
    // profile.
    EXPECT_TRUE(store_.SetValue(1, "no_such_key", "5"));
    EXPECT_TRUE(store_.SetValue(9, "dpi_index", "5"));  // profile without rows
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), rows);
    std::string value = "stale";
    EXPECT_FALSE(store_.GetValue(1, "no_such_key", value));
    // A failed GetValue clears its output, turning "stale" into "".
    EXPECT_EQ(value, "");
    EXPECT_FALSE(store_.GetValue(9, "dpi_index", value));

    // 3200 differs from the default of 2400, so a successful read shows the update landed.
    EXPECT_TRUE(store_.SetValue(1, "dpi_group2_value", "3200"));
    EXPECT_TRUE(store_.GetValue(1, "dpi_group2_value", value));
    EXPECT_EQ(value, "3200");
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), rows);
}

TEST_F(StoreTest, ProfilesKeepSeparateSettings) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    ASSERT_EQ(store_.AddProfile({}), 2);
    EXPECT_TRUE(store_.SetValue(2, "report_rate", "3"));
    std::string value;
    EXPECT_TRUE(store_.GetValue(1, "report_rate", value));
    EXPECT_EQ(value, "2");
    EXPECT_TRUE(store_.GetValue(2, "report_rate", value));
    EXPECT_EQ(value, "3");
}

TEST_F(StoreTest, SetValueUpdatesEveryMatchingRow) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    {
        RawDb raw(DbPath());
        // A second dpi_index row is added behind the store's back, so profile 1 has two matching
        // rows.
        ASSERT_TRUE(raw.Exec("INSERT INTO t_configdata(profile, key, value) VALUES (1, 'dpi_index', '4')"));
    }
    EXPECT_TRUE(store_.SetValue(1, "dpi_index", "2"));
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Column("SELECT value FROM t_configdata WHERE profile = 1 AND key = 'dpi_index'"),
              (std::vector<std::string>{"2", "2"}));
}

TEST_F(StoreTest, HostileTextsAreDataNotSql) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    const std::string hostile = "1'; DELETE FROM t_configdata; --";
    EXPECT_TRUE(store_.SetValue(1, "dpi_index", hostile));
    // A hostile key matches no row. Afterwards the row count is still 39, which shows the DELETE
    // never ran.
    EXPECT_TRUE(store_.SetValue(1, hostile, "0"));
    std::string value;
    EXPECT_TRUE(store_.GetValue(1, "dpi_index", value));
    EXPECT_EQ(value, hostile);
    // The OR text is compared as a literal key, so nothing matches.
    EXPECT_FALSE(store_.GetValue(1, "x' OR '1'='1", value));
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), 39);
}

TEST_F(StoreTest, InvalidUtf8ValueIsStoredAsEmptyText) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    // The invalid UTF-8 is replaced by empty text at write time, and GetValue still succeeds.
    EXPECT_TRUE(store_.SetValue(1, "dpi_index", "\xC3\x28"));
    std::string value = "stale";
    EXPECT_TRUE(store_.GetValue(1, "dpi_index", value));
    EXPECT_EQ(value, "");
}

TEST_F(StoreTest, UnreadableTextInTheFileReadsAsEmptyText) {
    Open();
    ASSERT_EQ(store_.AddProfile({.name = "ok"}), 1);
    const struct {
        const char* name;
        const char* sql_value;
        const char* expected;
    } cases[] = {
        {"invalid utf-8", "CAST(x'FFFE41' AS TEXT)", ""},
        {"null", "NULL", ""},
        {"blob", "x'00414243'", ""},
        {"number", "42", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RawDb raw(DbPath());
            // Written straight into the file, bypassing the store's own text checks. There is only
            // one profile, so only its name changes.
            ASSERT_TRUE(raw.Exec(std::string("UPDATE t_profile_data SET name = ") + c.sql_value));
        }
        std::string name = "stale";
        // Invalid text, NULL and a blob all read as "" with success. A number reads back as its
        // text.
        EXPECT_TRUE(store_.GetProfileName(1, name));
        EXPECT_EQ(name, c.expected);
    }
}

}  // namespace
}  // namespace tarnwick

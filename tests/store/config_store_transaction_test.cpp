// Several store operations as one unit (ConfigStoreTransaction), and how the store's own
// transactions nest inside it.
#include <gtest/gtest.h>

#include "store/config_store.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::RawDb;
using testing::StoreTest;

TEST_F(StoreTest, UnitWithoutCommitLeavesNothingBehind) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    {
        // Destroying the unit without Commit rolls back everything done since it began.
        ConfigStoreTransaction unit = store_.BeginTransaction();
        ASSERT_TRUE(unit.IsActive());
        EXPECT_EQ(store_.AddProfile({}), 2);  // its own transaction nests without ending the unit
        store_.AddMacroEvents({{.macro_id = 1}, {.macro_id = 1}});
        EXPECT_TRUE(store_.SetValue(1, "dpi_index", "4"));
        EXPECT_TRUE(unit.IsActive());
    }
    RawDb raw(DbPath());
    // Only profile 1, made before the unit, is left. Its 39 default rows remain, and no macro
    // events are kept.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_profile_data"), 1);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), 39);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_macrorecord"), 0);
    std::string value;
    EXPECT_TRUE(store_.GetValue(1, "dpi_index", value));
    // The rollback restores dpi_index to its default of "1".
    EXPECT_EQ(value, "1");
}

TEST_F(StoreTest, CommittedUnitKeepsEveryChange) {
    Open();
    const std::uint32_t before = ChangeCounter();
    {
        ConfigStoreTransaction unit = store_.BeginTransaction();
        store_.AddProfile({});
        store_.AddProfile({});
        store_.SetActiveProfile(2);
        EXPECT_TRUE(unit.Commit());
        EXPECT_FALSE(unit.IsActive());
        // Once committed the unit is inactive, so a second Commit fails.
        EXPECT_FALSE(unit.Commit());
    }
    // Three operations inside one committed unit raise the counter by one in total, not once each.
    EXPECT_EQ(ChangeCounter() - before, 1u);
    EXPECT_EQ(store_.GetActiveProfile(), 2);
}

TEST_F(StoreTest, UnitOnAClosedStoreIsInactive) {
    // Open has not been called, so the store is closed and the unit starts inactive.
    ConfigStoreTransaction unit = store_.BeginTransaction();
    EXPECT_FALSE(unit.IsActive());
    EXPECT_FALSE(unit.Commit());
}

}  // namespace
}  // namespace tarnwick

// Two threads on one store, as the window thread and the device worker use it. Run these under
// ThreadSanitizer too (-DTARNWICK_TSAN=ON).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "store/config_store.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::RawDb;
using testing::StoreTest;

// Each writer passes through this many rounds. The settings test below relies on it: 200 added
// profiles times 39 default rows gives 7800 rows.
constexpr int kRounds = 200;

// Runs `writer` kRounds times on a second thread while `reader` runs on this one until it is done.
template <typename Writer, typename Reader>
void RunBoth(Writer writer, Reader reader) {
    // Atomic because the worker writes it while this thread polls it. A plain bool would be a data
    // race, which ThreadSanitizer would flag.
    std::atomic<bool> done{false};
    // Captures by reference. This is sound only because `worker` is joined before RunBoth returns.
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) writer(i);
        done = true;
    });
    int reads = 0;
    // `reads == 0` makes the reader run at least once, even when the writer finishes all rounds
    // before this loop starts.
    while (!done || reads == 0) {
        reader();
        ++reads;
    }
    // Joined after the loop so the worker's captured references outlive it.
    worker.join();
}

TEST_F(StoreTest, ReadersNeverSeeTwoOrNoActiveProfiles) {
    Open();
    for (int i = 0; i < 4; ++i) store_.AddProfile({});
    store_.SetActiveProfile(1);
    int bad = 0;
    // `i % 4 + 1` cycles the active profile through ids 1 to 4; for example, i = 5 selects 2.
    RunBoth([&](int i) { store_.SetActiveProfile(i % 4 + 1); },
            [&] {
                std::vector<ProfileRecord> list;
                store_.ListProfiles(list);
                int active = 0;
                // The comparison adds 1 for each profile marked active. A switch that is seen half
                // done would give 0 or 2.
                for (const ProfileRecord& p : list) active += p.status == kProfileActive;
                bad += active != 1;
                // Also counts a moment when the store reports no active profile at all.
                bad += store_.GetActiveProfile() == kNoProfile;
            });
    EXPECT_EQ(bad, 0);
}

TEST_F(StoreTest, NewProfilesAreNeverSeenWithoutTheirSettings) {
    Open();
    int missing = 0;
    RunBoth([&](int) { store_.AddProfile({.name = "p"}); },
            [&] {
                std::vector<ProfileRecord> list;
                store_.ListProfiles(list);
                // Before the first AddProfile the list is empty, so there is nothing to check yet.
                if (list.empty()) return;
                std::string value;
                // `list.back()` is the newest profile. Its defaults must already be readable, so
                // the profile row and its settings have to appear together.
                missing += !store_.GetValue(list.back().profile, "doubleclick_time", value);
            });
    EXPECT_EQ(missing, 0);
    RawDb raw(DbPath());
    // 200 rounds times 39 default rows per profile gives 7800 rows.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), kRounds * 39LL);
}

TEST_F(StoreTest, MacroEventBatchesAreSeenWholeOrNotAtAll) {
    Open();
    constexpr int kEvents = 40;
    std::vector<MacroEventRecord> events(kEvents, MacroEventRecord{.macro_id = 1});
    int partial = 0;
    RunBoth(
        [&](int) {
            // Delete and add are two calls, so a reader may see 0 events between them. That is
            // allowed; only a count between 1 and 39 counts as partial.
            store_.DeleteMacroEvents(1);
            store_.AddMacroEvents(events);
        },
        [&] {
            std::vector<MacroEventRecord> read;
            const int count = store_.ListMacroEvents(1, read);
            partial += count != 0 && count != kEvents;
        });
    EXPECT_EQ(partial, 0);
}

TEST_F(StoreTest, ButtonSavedFromTwoThreadsKeepsOneRow) {
    Open();
    KeyFunction key{.profile = 1, .key_code = 5, .macro_value = 1};
    // Both threads save key 5 of profile 1 with different macro values. Each save must replace the
    // existing row, not add a second one.
    RunBoth([&](int i) { store_.SaveKeyFunction({.profile = 1, .key_code = 5, .macro_value = i + 1}); },
            [&] { store_.SaveKeyFunction(key); });
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_key_macro_data"), 1);
}

TEST_F(StoreTest, OperationsDuringCloseAndReopenFailQuietlyOrSucceed) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    int wrong = 0;
    RunBoth(
        [&](int) {
            // The reader may run while the store is closed. Its calls may fail but must not crash
            // or return wrong data.
            store_.Close();
            store_.OpenForDevice(testing::kModel);
        },
        [&] {
            std::string value;
            // Only "1" is ever written and the default dpi_index is "1", so any successful read
            // that differs is wrong.
            if (store_.GetValue(1, "dpi_index", value)) wrong += value != "1";
            store_.SetValue(1, "dpi_index", "1");
        });
    EXPECT_EQ(wrong, 0);
    // The writer's last step in each round reopens, so the store ends open.
    EXPECT_TRUE(store_.IsOpen());
}

TEST_F(StoreTest, HeldLockKeepsTheOtherThreadOut) {
    Open();
    std::atomic<bool> ran{false};
    std::thread other;
    {
        // The lock stays held until this block ends.
        auto hold = store_.HoldLock();
        other = std::thread([&] {
            store_.GetActiveProfile();
            ran = true;
        });
        // The sleep gives the other thread time to reach the store. `ran` still being false shows
        // it is blocked on the held lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(ran);
        // Recursive: the holder itself can still run operations.
        EXPECT_EQ(store_.AddProfile({}), 1);
    }
    // Joined after the block, once the hold is released and the other thread can proceed.
    other.join();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tarnwick

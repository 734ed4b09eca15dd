// A store that mends what it can and says what it cannot: damage past the first page, a file
// locked by another process, something other than a file in its place, first starts at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "base/diag_log.h"
#include "store/config_store.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::kModel;
using testing::RawDb;
using testing::StoreTest;
namespace fs = std::filesystem;

constexpr int kShortBusyMs = 50;

class StoreMendTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_.SetBusyTimeout(kShortBusyMs);
        SetDiagLogSink([](int, const std::string&) {});
    }
    void TearDown() override { SetDiagLogSink({}); }

    int CorruptCopies() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "db")) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
        }
        return count;
    }
    // Four profiles with their settings and a macro with enough events to fill many pages.
    void Fill() {
        Open();
        for (int n = 0; n < 4; ++n) ASSERT_NE(store_.AddProfile({.name = "P"}), 0);
        const std::int32_t macro = store_.AddMacro("m");
        std::vector<MacroEventRecord> events(600, MacroEventRecord{.macro_id = macro, .desc = "key event"});
        store_.AddMacroEvents(events);
        ASSERT_TRUE(store_.Close());
    }
};

// Random bytes over one page of a table, far from the header: reads would give zeros and every
// write "database disk image is malformed". The check at opening finds it.
TEST_F(StoreMendTest, DamageBeyondTheFirstPageIsFoundAndTheFileMovedAside) {
    Fill();
    long long page = 0;
    long long page_size = 0;
    {
        RawDb raw(DbPath());
        page = raw.Number("SELECT rootpage FROM sqlite_master WHERE name = 't_configdata'");
        page_size = raw.Number("PRAGMA page_size");
    }
    ASSERT_GT(page, 1);
    {
        std::fstream file(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((page - 1) * page_size);
        std::mt19937 random(7);
        std::string junk(static_cast<std::size_t>(page_size), '\0');
        for (char& c : junk) c = static_cast<char>(random());
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    EXPECT_EQ(CorruptCopies(), 1);
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 0);  // a fresh file, ready for the set-up
    EXPECT_EQ(store_.AddProfile({}), 1);
    EXPECT_EQ(store_.Health(), StoreHealth::kOk);
}

TEST_F(StoreMendTest, SoundFileWithManyPagesPassesTheCheck) {
    Fill();
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    EXPECT_EQ(CorruptCopies(), 0);
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 4);
}

// Another process holds the write lock past the wait: opening reports busy and moves nothing.
TEST_F(StoreMendTest, LockedFileIsReportedBusyNotDamaged) {
    Fill();
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other.Exec("UPDATE t_profile_data SET name = 'x'"));
    EXPECT_FALSE(store_.OpenForDevice(kModel));
    EXPECT_EQ(store_.Health(), StoreHealth::kBusy);
    EXPECT_EQ(CorruptCopies(), 0);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    EXPECT_EQ(store_.Health(), StoreHealth::kOk);
}

TEST_F(StoreMendTest, LockTakenWhileOpenMakesOperationsReportBusy) {
    Fill();
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(store_.SetValue(1, "dpi_index", "2"));
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 0);
    EXPECT_EQ(store_.Health(), StoreHealth::kBusy);
    ASSERT_TRUE(other.Exec("ROLLBACK"));
}

// A lock released within the wait is waited for, not reported.
TEST_F(StoreMendTest, ShortLockIsWaitedFor) {
    Fill();
    store_.SetBusyTimeout(30000);
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    auto other = std::make_unique<RawDb>(DbPath());
    ASSERT_TRUE(other->Exec("BEGIN EXCLUSIVE"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->Exec("ROLLBACK");
    });
    EXPECT_TRUE(store_.SetValue(1, "dpi_index", "2"));
    release.join();
    EXPECT_EQ(store_.Health(), StoreHealth::kOk);
}

// Something that is not a file where the database belongs is left alone and reported.
TEST_F(StoreMendTest, NonFileInThePlaceOfTheDatabaseIsReported) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to nothing", [](const std::string& path) { fs::create_symlink(path + ".gone", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(DbPath());
        c.make(DbPath());
        ConfigStore store;
        EXPECT_FALSE(store.OpenForDevice(Folder(), kModel));
        EXPECT_EQ(store.Health(), StoreHealth::kUnavailable);
        EXPECT_NE(store.HealthReason().find(DbPath()), std::string::npos);
        EXPECT_TRUE(fs::exists(fs::symlink_status(DbPath())));  // left where it was
        EXPECT_FALSE(fs::exists(DbPath() + ".gone"));
        EXPECT_EQ(CorruptCopies(), 0);
    }
}

TEST_F(StoreMendTest, LinkToARealFileIsFollowed) {
    Fill();
    fs::rename(DbPath(), DbPath() + ".real");
    fs::create_symlink(DbPath() + ".real", DbPath());
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 4);
}

// Several first starts at the same moment: each ends with the whole schema and none fails.
TEST_F(StoreMendTest, FirstStartsAtOnceAllGetTheWholeSchema) {
    constexpr int kStarts = 4;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove(DbPath());
        std::vector<std::unique_ptr<ConfigStore>> stores;
        for (int i = 0; i < kStarts; ++i) stores.push_back(std::make_unique<ConfigStore>());
        std::vector<int> opened(kStarts, 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < kStarts; ++i) {
            threads.emplace_back([&, i] { opened[i] = stores[i]->OpenForDevice(Folder(), kModel) ? 1 : 0; });
        }
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < kStarts; ++i) EXPECT_EQ(opened[i], 1) << i;
        RawDb raw(DbPath());
        EXPECT_EQ(raw.Number("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"), 15);
    }
}

// A disk that fills up: writes fail and the store says it cannot be used, not "not found".
TEST_F(StoreMendTest, FullDiskIsReportedUnavailable) {
    Open();
    ASSERT_NE(store_.AddProfile({}), 0);
    ASSERT_TRUE(store_.Close());
    struct FileSizeLimit {
        FileSizeLimit() {
            getrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            limit.rlim_cur = 0;  // every write that grows a file fails as on a full disk
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, SIG_DFL);
        }
        rlimit saved{};
    };
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    {
        FileSizeLimit limit;
        std::vector<MacroEventRecord> events(2000, MacroEventRecord{.macro_id = 1, .desc = "fills the disk"});
        store_.AddMacroEvents(events);
    }
    EXPECT_EQ(store_.Health(), StoreHealth::kUnavailable);
    EXPECT_FALSE(store_.HealthReason().empty());
}

}  // namespace
}  // namespace tarnwick

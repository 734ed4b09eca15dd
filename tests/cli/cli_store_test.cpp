// A settings store that cannot be used or stays busy ends every command with exit status 5 and
// says so, instead of "there is no profile" or a success that stored nothing.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

class CliStoreTest : public CliFixture {
  protected:
    // The one model database the runs use, found after a first read.
    fs::path Database() const {
        for (const auto& entry : fs::recursive_directory_iterator(temp_.path() / "data")) {
            if (entry.path().filename().string().ends_with("_data.db")) return entry.path();
        }
        return {};
    }
};

TEST_F(CliStoreTest, ABusyStoreIsExitFiveForReadsWritesAndRead) {
    ASSERT_EQ(Run({"read"}).status, 0);
    const fs::path db = Database();
    ASSERT_FALSE(db.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show"}, {"set", "lod", "2"}, {"read"}, {"profile", "switch", "2"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 5) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("the settings store is busy"), std::string::npos) << run.err;
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Run({"set", "lod", "2"}).status, 0);
}

TEST_F(CliStoreTest, SomethingElseInTheDatabasesPlaceIsExitFive) {
    ASSERT_EQ(Run({"read"}).status, 0);
    const fs::path db = Database();
    ASSERT_FALSE(db.empty());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"folder", [&db] { fs::create_directory(db); }},
        {"pipe", [&db] { mkfifo(db.c_str(), 0600); }},
        {"link to nothing", [&db] { fs::create_symlink(db.string() + ".gone", db); }},
    };
    for (const auto& [name, make] : cases) {
        fs::remove_all(db);
        make();
        for (const char* command : {"read", "show"}) {
            const CliRun run = Run({command});
            EXPECT_EQ(run.status, 5) << name << " " << command << ": " << run.err;
            EXPECT_NE(run.err.find("the settings store cannot be used"), std::string::npos) << run.err;
        }
    }
}

// The disk fills up under the first read: its profiles cannot be written.
TEST_F(CliStoreTest, AFullDiskIsExitFive) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 8 * 1024;  // room for the tool's output, not for a database
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const CliRun run = Run({"read"});
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_NE(run.err.find("the settings store cannot be used"), std::string::npos) << run.err;
}

TEST_F(CliStoreTest, HelpNamesExitFive) {
    const CliRun run = Run({"--help"}, false);
    EXPECT_NE(run.out.find("5 the\nsettings store cannot be used"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarnwick::testing

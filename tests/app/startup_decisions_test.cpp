#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/dpi_awareness.h"
#include "app/ensure_folder.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

struct DpiCase {
    const char* what;
    ScreenFacts screen;
    bool aware;
    bool report_failure;
};

TEST(DpiAwareness, DecisionTable) {
    const DpiCase cases[] = {
        {"1366x768 always", {1366, 768, true, 96, true}, true, false},
        {"narrow but tall", {1280, 1024, true, 96, true}, true, false},
        {"wide but short", {1600, 720, true, 96, true}, true, false},
        {"2560x1440 never", {2560, 1440, true, 192, true}, false, false},
        {"1920x1080 at 100%", {1920, 1080, true, 96, true}, false, false},
        {"1920x1080 at 125%", {1920, 1080, true, 120, true}, false, false},
        {"1920x1080 at 150%", {1920, 1080, true, 144, true}, true, false},
        {"1920x1080 at 175%", {1920, 1080, true, 168, true}, true, false},
        {"1920x1080 at 200%", {1920, 1080, true, 192, true}, true, false},
        {"1920x1080 without a monitor", {1920, 1080, false, 192, true}, false, false},
        {"1920x1080 without the query", {1920, 1080, true, std::nullopt, false}, false, false},
        {"1920x1080 query failed", {1920, 1080, true, std::nullopt, true}, false, true},
        {"1920x1200 high density", {1920, 1200, true, 192, true}, false, false},
    };
    for (const DpiCase& c : cases) {
        const DpiDecision decision = DecideDpiAwareness(c.screen);
        EXPECT_EQ(decision.aware, c.aware) << c.what;
        EXPECT_EQ(decision.report_query_failure, c.report_failure) << c.what;
    }
}

TEST(CommandLine, HideIsACaseSensitiveSubstring) {
    const std::pair<const char*, bool> cases[] = {
        {"-hide", true}, {"-autorun -hide", true}, {"x-hidey", true}, {"-HIDE", false}, {"", false}, {"-autorun", false},
    };
    for (const auto& [line, hidden] : cases) EXPECT_EQ(HasHideSwitch(line), hidden) << line;
    const char* argv[] = {"tarnwick", "-autorun", "--simulate"};
    EXPECT_EQ(JoinCommandLine(3, argv), "-autorun --simulate");
    EXPECT_TRUE(HasAutorunSwitch(JoinCommandLine(3, argv)));
}

TEST(EnsureFolder, CreatesMissingParentsAndAcceptsExistingFolders) {
    testing::TempDir dir;
    const auto db = dir.path() / "Tarnwick Files" / "db";
    EXPECT_TRUE(EnsureFolder(db));
    EXPECT_TRUE(std::filesystem::is_directory(db));
    EXPECT_TRUE(EnsureFolder(db));
    dir.Write("file", "x");
    EXPECT_FALSE(EnsureFolder(dir.path() / "file"));
    EXPECT_FALSE(EnsureFolder(dir.path() / "file" / "db"));
}

}  // namespace
}  // namespace tarnwick

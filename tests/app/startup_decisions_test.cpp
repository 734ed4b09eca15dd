/*
 * Tests the decisions made at startup: whether DPI awareness is turned on for a given screen, how
 * the hide and autorun switches are found in the command line, and how data folders are made. It
 * also tests how PrepareStartup combines config, language, folders and registry. The last two
 * tests point the XDG folders and the locale at a scratch folder, so PrepareStartup creates its
 * files there and sees a French user.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/dpi_awareness.h"
#include "app/ensure_folder.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

// As the case names suggest, screen holds in order the width, the height, whether a monitor was
// found, the density query's result, and whether that query exists.
struct DpiCase {
    const char* what;
    ScreenFacts screen;
    bool aware;
    bool report_failure;
};

// Read from the rows: a screen narrower than 1920 or shorter than 1080 is aware, while 2560x1440
// and 1920x1200 are not. 1920x1080 is aware from 144 dpi (150%) up. A failed query is reported
// only when the query exists but gives no value.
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

// x-hidey matches because any occurrence counts, and -HIDE does not because case matters.
TEST(CommandLine, HideIsACaseSensitiveSubstring) {
    const std::pair<const char*, bool> cases[] = {
        {"-hide", true}, {"-autorun -hide", true}, {"x-hidey", true}, {"-HIDE", false},
        {"", false},     {"-autorun", false},
    };
    for (const auto& [line, hidden] : cases) EXPECT_EQ(HasHideSwitch(line), hidden) << line;
    const char* argv[] = {"tarnwick", "-autorun", "--simulate"};
    // The program name in argv[0] is left out and the rest is joined with single spaces.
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
    // A path that is a file, or that runs through one, fails instead of being replaced.
    EXPECT_FALSE(EnsureFolder(dir.path() / "file"));
    EXPECT_FALSE(EnsureFolder(dir.path() / "file" / "db"));
}

}  // namespace
}  // namespace tarnwick

#include <cstdlib>

#include "app/startup.h"

namespace tarnwick {
namespace {

// Points the XDG folders into a scratch folder for the life of the object.
class ScopedXdg {
  public:
    explicit ScopedXdg(const std::filesystem::path& root) {
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // With a French locale the user's language is not offered, so the expected start language
        // is 1033.
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
    }
    ~ScopedXdg() {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("LC_ALL");
    }
};

// Uses the source tree's data folder as the program folder. The data folder lands under
// XDG_DATA_HOME and registry.ini under XDG_CONFIG_HOME/Tarnwick, with 1033 stored in it.
TEST(Startup, PreparesFoldersLanguageAndRegistryFromConfig) {
    testing::TempDir dir;
    ScopedXdg xdg(dir.path());
    StartupOptions options;
    options.program_folder = testing::SourceDir() / "data";
    options.command_line = "-autorun -hide";
    const StartupContext context = PrepareStartup(options);
    EXPECT_EQ(context.app_name, "Tarnwick");
    EXPECT_TRUE(context.languages.contains(2052));
    EXPECT_EQ(context.lcid, 1033) << "a French user gets English";
    EXPECT_TRUE(context.hidden);
    EXPECT_TRUE(context.data_folder_ready);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data" / "Tarnwick Files" / "db"));
    EXPECT_EQ(context.registry->ReadLcid(), 1033);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "config" / "Tarnwick" / "registry.ini"));
}

// Without config.xml the app name is empty, yet the language is still 1033, and an empty command
// line means not hidden.
TEST(Startup, MissingConfigStillStartsInEnglish) {
    testing::TempDir dir;
    ScopedXdg xdg(dir.path());
    StartupOptions options;
    options.program_folder = dir.path() / "no-program-here";
    const StartupContext context = PrepareStartup(options);
    EXPECT_EQ(context.app_name, "");
    EXPECT_EQ(context.lcid, 1033);
    EXPECT_FALSE(context.hidden);
}

}  // namespace
}  // namespace tarnwick

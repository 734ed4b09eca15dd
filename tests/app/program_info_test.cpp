// Where the programs find their data (beside them in the build tree, share/tarnwick/ when
// installed) and what --version and --help answer.
#include "app/program_info.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "catalog/device_catalog.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

TEST(ProgramFolder, BesideTheProgramFirstThenTheInstalledDataFolder) {
    testing::TempDir dir;
    const auto bin = dir.path() / "prefix" / "bin";
    const auto share = dir.path() / "prefix" / "share" / "tarnwick";
    std::filesystem::create_directories(bin);
    // Nothing anywhere: the executable's folder, where the failure will be reported.
    EXPECT_EQ(ProgramFolderOf(bin), bin);
    // Installed: bin/ holds no data, share/tarnwick/ does.
    dir.Write("prefix/share/tarnwick/config.xml", "<config/>");
    EXPECT_EQ(ProgramFolderOf(bin), share);
    // Build tree: data beside the programs wins.
    dir.Write("prefix/bin/config.xml", "<config/>");
    EXPECT_EQ(ProgramFolderOf(bin), bin);
    EXPECT_EQ(ProgramFolderOf({}), std::filesystem::path());
}

TEST(ProgramInfo, VersionAndHelpAreAnsweredAndOtherSwitchesAreNot) {
    struct Case {
        std::vector<const char*> args;
        std::optional<std::string> starts_with;
    };
    const std::string version = "tarnwick " + ProgramVersion() + "\n";
    const Case cases[] = {
        {{"tarnwick", "--version"}, version},
        {{"tarnwick", "-hide", "--version"}, version},
        {{"tarnwick", "--help"}, std::string("Usage: tarnwick ")},
        {{"tarnwick", "-h"}, std::string("Usage: tarnwick ")},
        {{"tarnwick", "--version", "--help"}, version},
        {{"tarnwick"}, std::nullopt},
        {{"tarnwick", "-hide", "--simulate"}, std::nullopt},
        {{"tarnwick", "--versions"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto reply = WindowInformationReply(static_cast<int>(c.args.size()), c.args.data(), "tarnwick");
        ASSERT_EQ(reply.has_value(), c.starts_with.has_value()) << c.args.back();
        if (reply) {
            EXPECT_EQ(reply->rfind(*c.starts_with, 0), 0u) << *reply;
        }
    }
    EXPECT_FALSE(ProgramVersion().empty());
    // The version config.xml shows and the update check compares is the one the programs print.
    DeviceCatalog catalog;
    catalog.Load(testing::SourceDir() / "data", testing::SourceDir() / "data" / "skins", nullptr);
    EXPECT_EQ(catalog.software().version, ProgramVersion());
    const std::string help = WindowHelpText("tarnwick-b");
    for (const char* word : {"Usage: tarnwick-b", "--simulate", "-hide", "--version", "--help"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace tarnwick

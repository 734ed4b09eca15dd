/*
 * Tests AppRegistry over an ini file in a temporary folder. Most reads create the file, but
 * ReadDeviceType does not, and writes need the file to exist already. Values are read by their
 * leading digits. LCID falls back to 2052 when the file cannot be opened, created or parsed. An
 * unparseable file is never rewritten, and text that would add lines is refused.
 */
#include "app/app_registry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

class AppRegistryTest : public ::testing::Test {
  protected:
    // The "Tarnwick" folder does not exist at first, so creating the key must also create the
    // folder.
    std::filesystem::path File() const { return dir_.path() / "Tarnwick" / "registry.ini"; }
    AppRegistry Registry() const { return AppRegistry(File(), "SOFTWARE\\Tarnwick"); }
    TempDir dir_;
};

TEST_F(AppRegistryTest, MissingKeyIsCreatedAndReadsZero) {
    AppRegistry registry = Registry();
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(registry.ReadLcid(), 0);
}

TEST_F(AppRegistryTest, DeviceTypeReadDoesNotCreateTheKey) {
    AppRegistry registry = Registry();
    EXPECT_EQ(registry.ReadDeviceType(), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(AppRegistryTest, WritesNeedAnExistingKey) {
    AppRegistry registry = Registry();
    registry.WriteInt(kRegDeviceType, 101);
    EXPECT_FALSE(std::filesystem::exists(File()));
    registry.ReadInt(kRegExitMode);  // creates the key
    registry.WriteInt(kRegDeviceType, 101);
    registry.WriteText(kRegExitMode, "1");
    EXPECT_EQ(registry.ReadDeviceType(), 101);
    EXPECT_EQ(Registry().ReadInt(kRegExitMode), 1);  // another instance sees the file
}

TEST_F(AppRegistryTest, ValuesAreDecimalTextReadByLeadingDigits) {
    // "1033abc" reads as 1033, "yes" has no leading digits and reads 0, and the missing autorun
    // value reads 0.
    dir_.Write("Tarnwick/registry.ini", "[SOFTWARE\\Tarnwick]\nLCID=1033abc\nexit_mode=yes\n");
    AppRegistry registry = Registry();
    EXPECT_EQ(registry.ReadLcid(), 1033);
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
    EXPECT_EQ(registry.ReadInt(kRegAutorunMinimize), 0);
}

TEST_F(AppRegistryTest, UnparseableFileIsNeverRewritten) {
    // The text has no section header, so it cannot be parsed, and ReadLcid gives 2052 as for a
    // file that cannot be opened.
    const std::string garbage = "\x01\x02 half-written\nLCID";
    dir_.Write("Tarnwick/registry.ini", garbage);
    AppRegistry registry = Registry();
    EXPECT_EQ(registry.ReadLcid(), 2052);
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
    registry.WriteInt(kRegExitMode, 1);
    EXPECT_EQ(ReadFileBytes(File()), garbage);
}

TEST_F(AppRegistryTest, KeyThatCannotBeOpenedReads2052ForLcid) {
    std::filesystem::create_directories(File());  // a folder where the file should be
    AppRegistry registry = Registry();
    EXPECT_EQ(registry.ReadLcid(), 2052);
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
}

TEST_F(AppRegistryTest, KeyThatCannotBeCreatedReads2052ForLcid) {
    // A plain file where the parent folder should be makes the file impossible to create.
    dir_.Write("blocker", "a file, not a folder");
    AppRegistry registry(dir_.path() / "blocker" / "registry.ini", "SOFTWARE\\Tarnwick");
    EXPECT_EQ(registry.ReadLcid(), 2052);
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
}

TEST_F(AppRegistryTest, TextThatWouldBreakTheFileIsRefused) {
    AppRegistry registry = Registry();
    registry.ReadInt(kRegLcid);
    // The newline would inject an LCID=7 line, so the write is refused and both values still read
    // 0.
    registry.WriteText(kRegExitMode, "1\nLCID=7");
    EXPECT_EQ(registry.ReadLcid(), 0);
    EXPECT_EQ(registry.ReadInt(kRegExitMode), 0);
}

TEST_F(AppRegistryTest, WriteLeavesNoTemporaryFileBehind) {
    AppRegistry registry = Registry();
    registry.ReadInt(kRegLcid);
    registry.WriteInt(kRegLcid, 2052);
    // A leftover temporary file would raise this count to 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tarnwick

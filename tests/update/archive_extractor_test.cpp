/*
 * Tests archive unpacking in two layers: the name functions CleanEntryName and SafeEntryPath on a
 * table of hostile and ordinary entry names, then ExtractArchive on zips built by the Python and
 * zip-tool fixtures. Each fixture test gets its own TempDir holding a target folder two levels
 * deep and a sibling outside_ folder, so a write that escapes shows up when outside_ is listed or
 * the parents are probed. The tests check what lands in the folder and that links already present
 * are not written through. They also cover modification times, damaged entries, the total size
 * bound and the wanted-entry list with its per-entry bounds.
 */
#include "update/archive_extractor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/diag_log.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::MakeZipWithPython;
using testing::MakeZipWithTool;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::ZipEntrySpec;

// One row of the name table: the raw entry name, the expected CleanEntryName result and the
// expected SafeEntryPath result.
struct NameCase {
    const char* name;
    const char* cleaned;
    const char* safe;  // "" when refused
};

// The table shows that cleaning can leave a climb which only SafeEntryPath refuses: "a/../../b"
// cleans to "../b" and so gets "". SafeEntryPath also turns backslashes into slashes ("x\a.exe"
// becomes "x/a.exe") and drops "./" pieces that cleaning keeps, while a bare drive or root cleans
// to empty.
TEST(EntryNameTest, CleansThenRefusesWhatStillClimbsOut) {
    const NameCase cases[] = {
        {"..\\..\\a.exe", "a.exe", "a.exe"},
        {"C:\\x\\a.exe", "x\\a.exe", "x/a.exe"},
        {"/etc/x", "etc/x", "etc/x"},
        {"\\\\server\\share\\f", "server\\share\\f", "server/share/f"},
        {"a/../../b", "../b", ""},  // cleaning leaves a climb: refused
        {"a/b/../c", "c", "c"},
        {"x/..\\y/../z", "z", "z"},
        {"..", "..", ""},
        {"../a", "../a", ""},
        {"a/..", "a/..", ""},
        {"./a/./b", "./a/./b", "a/b"},
        {"dir/", "dir/", "dir/"},
        {"C:", "", ""},
        {"/", "", ""},
        {"plain.bin", "plain.bin", "plain.bin"},
        {"firmware     -106.bin", "firmware     -106.bin", "firmware     -106.bin"},
    };
    for (const NameCase& c : cases) {
        // Streaming the raw name makes a failing row identifiable in the output.
        EXPECT_EQ(CleanEntryName(c.name), c.cleaned) << c.name;
        EXPECT_EQ(SafeEntryPath(c.name), c.safe) << c.name;
    }
}

class ExtractArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder_);
        fs::create_directories(outside_);
    }

    // EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions only compile in void
    // functions; on failure the path is still returned and the later checks fail.
    fs::path MakeZip(const std::vector<ZipEntrySpec>& entries) {
        const fs::path zip = dir_.path() / "package.zip";
        EXPECT_TRUE(MakeZipWithPython(zip, entries));
        return zip;
    }

    // Every regular file below `root`, relative, with its content.
    std::map<std::string, std::string> Files(const fs::path& root) const {
        std::map<std::string, std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            // Links are skipped so that a link left by extraction is not counted as a file; the
            // iterator does not descend into directory links by default, so a link into outside_
            // adds nothing either.
            if (item.is_regular_file() && !item.is_symlink()) {
                files[fs::relative(item.path(), root).string()] = ReadFileBytes(item.path());
            }
        }
        return files;
    }

    TempDir dir_;
    // Declared after dir_, so it is initialised after it and dir_.path() already exists; SetUp
    // then creates the folders on disk.
    fs::path folder_ = dir_.path() / "data" / "temp";
    fs::path outside_ = dir_.path() / "outside";
};

TEST_F(ExtractArchiveTest, HostileNamesStayInsideTheFolder) {
    const fs::path zip = MakeZip({
        {"..\\..\\a.exe", "A"},
        {"C:\\x\\a.exe", "X"},
        {"/etc/x", "E"},
        {"a/../../b", "B"},
        {"../../outside/escaped", "O"},
        {"ok/deep/file.txt", "D", ZipEntrySpec::Kind::kStored},
    });
    // Every name except "a/../../b" is written, with drive, root and leading climbs stripped;
    // "../../outside/escaped" lands as folder_/outside/escaped, not in the real outside_.
    EXPECT_TRUE(ExtractArchive(zip, folder_));
    const std::map<std::string, std::string> expected = {{"a.exe", "A"},
                                                         {"x/a.exe", "X"},
                                                         {"etc/x", "E"},
                                                         {"outside/escaped", "O"},
                                                         {"ok/deep/file.txt", "D"}};
    EXPECT_EQ(Files(folder_), expected);
    EXPECT_TRUE(Files(outside_).empty());
    // The refused entry must not appear at either parent level that a climb out of folder_ could
    // reach.
    EXPECT_FALSE(fs::exists(dir_.path() / "b"));
    EXPECT_FALSE(fs::exists(dir_.path() / "data" / "b"));
}

TEST_F(ExtractArchiveTest, SymbolicLinkEntriesAreNotCreated) {
    // The link entry's target is outside_, so following it would put planted.txt there.
    const fs::path zip = MakeZip({
        {"link", outside_.string(), ZipEntrySpec::Kind::kSymlink},
        {"link/planted.txt", "P"},
    });
    EXPECT_TRUE(ExtractArchive(zip, folder_));
    EXPECT_FALSE(fs::is_symlink(folder_ / "link"));
    EXPECT_TRUE(Files(outside_).empty());
    // The second entry lands in an ordinary folder of that name.
    EXPECT_EQ(ReadFileBytes(folder_ / "link" / "planted.txt"), "P");
}

TEST_F(ExtractArchiveTest, ExistingLinksInTheFolderAreNotFollowed) {
    // A directory link and a file link are planted before extraction, both pointing into outside_.
    fs::create_directory_symlink(outside_, folder_ / "out");
    const fs::path victim = outside_ / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder_ / "a.exe");
    const fs::path zip = MakeZip({{"out/planted.txt", "P"}, {"a.exe", "NEW"}});
    EXPECT_TRUE(ExtractArchive(zip, folder_));
    EXPECT_FALSE(fs::exists(outside_ / "planted.txt"));
    EXPECT_EQ(ReadFileBytes(victim), "keep");
    // The link at the file's name was replaced by the file itself.
    EXPECT_FALSE(fs::is_symlink(folder_ / "a.exe"));
    EXPECT_EQ(ReadFileBytes(folder_ / "a.exe"), "NEW");
}

TEST_F(ExtractArchiveTest, HardLinkedFileIsReplacedNotWrittenThrough) {
    const fs::path victim = outside_ / "victim.txt";
    std::ofstream(victim) << "keep";
    // A hard link shares the victim's data, so writing into the existing a.exe would change
    // victim.txt; the check expects the name to be replaced by a new file instead.
    fs::create_hard_link(victim, folder_ / "a.exe");
    EXPECT_TRUE(ExtractArchive(MakeZip({{"a.exe", "NEW"}}), folder_));
    EXPECT_EQ(ReadFileBytes(victim), "keep");
    EXPECT_EQ(ReadFileBytes(folder_ / "a.exe"), "NEW");
}

TEST_F(ExtractArchiveTest, KeepsEntryModificationTimes) {
    EXPECT_TRUE(ExtractArchive(MakeZip({{"t/a.txt", "A"}}), folder_));
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "t" / "a.txt").c_str(), &info), 0);
    // The file's time must equal the value testing::PythonEntryTime gives, not the time of
    // extraction.
    EXPECT_EQ(info.st_mtime, testing::PythonEntryTime());
}

TEST_F(ExtractArchiveTest, UnpacksWhatTheZipToolMade) {
    const fs::path source = dir_.path() / "source";
    fs::create_directories(source / "sub");
    // "sub" is passed as a folder, so a nested entry is unpacked alongside the large top-level
    // one.
    std::ofstream(source / "top.txt") << std::string(50000, 'z');  // deflated
    std::ofstream(source / "sub" / "inner.bin") << "inner";
    // touch sets a known time whose seconds are even, matching the two-second resolution of zip's
    // DOS timestamps, so it can round-trip exactly.
    ASSERT_EQ(std::system(("touch -d '2021-03-04 05:06:08' '" + (source / "top.txt").string() + "'").c_str()),
              0);
    const fs::path zip = dir_.path() / "tool.zip";
    ASSERT_TRUE(MakeZipWithTool(zip, source, {"top.txt", "sub"}));
    EXPECT_TRUE(ExtractArchive(zip, folder_));
    const std::map<std::string, std::string> expected = {{"top.txt", std::string(50000, 'z')},
                                                         {"sub/inner.bin", "inner"}};
    EXPECT_EQ(Files(folder_), expected);
    EXPECT_EQ(fs::last_write_time(folder_ / "top.txt"), fs::last_write_time(source / "top.txt"));
}

TEST_F(ExtractArchiveTest, ArchiveThatCannotBeOpenedReportsFalse) {
    const fs::path not_zip = dir_.Write("broken.zip", "this is not a zip archive");
    // Both a file that is not a zip and a path that does not exist report false.
    EXPECT_FALSE(ExtractArchive(not_zip, folder_));
    EXPECT_FALSE(ExtractArchive(dir_.path() / "missing.zip", folder_));
    // The failing archive is left in place and nothing is written to the folder.
    EXPECT_TRUE(fs::exists(not_zip));
    EXPECT_TRUE(Files(folder_).empty());
}

TEST_F(ExtractArchiveTest, DamagedEntryIsRemovedAndTheRestUnpacked) {
    const fs::path zip =
        MakeZip({{"good.txt", "good content"}, {"bad.txt", "original text", ZipEntrySpec::Kind::kStored}});
    std::string bytes = ReadFileBytes(zip);
    // The entry is stored uncompressed, so its text appears verbatim in the zip bytes and can be
    // found and altered.
    const std::size_t at = bytes.find("original text");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'O';  // the stored data no longer matches its CRC
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    // A damaged entry does not fail the whole call: true is still returned, bad.txt is absent and
    // good.txt is written.
    EXPECT_TRUE(ExtractArchive(zip, folder_));
    const std::map<std::string, std::string> expected = {{"good.txt", "good content"}};
    EXPECT_EQ(Files(folder_), expected);
}

TEST_F(ExtractArchiveTest, StopsWritingBeyondTheUnpackingBound) {
    const fs::path zip =
        MakeZip({{"first.bin", std::string(600, 'a')}, {"second.bin", std::string(600, 'b')}});
    ExtractLimits limits;
    // Two 600-byte entries against a 1000-byte bound: the first brings the total to 600, the
    // second would reach 1200, so only the first is written and the call still returns true.
    limits.max_unpacked_bytes = 1000;
    EXPECT_TRUE(ExtractArchive(zip, folder_, limits));
    const std::map<std::string, std::string> expected = {{"first.bin", std::string(600, 'a')}};
    EXPECT_EQ(Files(folder_), expected);
}

// Only what the update uses is unpacked, each entry within its own bound; the rest (junk, a
// link, a climbing name) is skipped with a note, never written.
TEST_F(ExtractArchiveTest, UnpacksOnlyTheWantedEntriesWithinTheirBounds) {
    const fs::path zip = MakeZip({
        {"junk.bin", std::string(5000, 'j')},
        {"../x", "X"},
        {"link", outside_.string(), ZipEntrySpec::Kind::kSymlink},
        {"image.bin", std::string(800, 'i')},
        {"sig", "S"},
        {"too-big.bin", std::string(2000, 'b')},
    });
    std::vector<std::pair<int, std::string>> log;
    // Log records are captured with their level so the kind of each skip can be counted.
    SetDiagLogSink([&log](int level, const std::string& message) { log.emplace_back(level, message); });
    ExtractLimits limits;
    // Each wanted name maps to its own size bound: image.bin (800 bytes) and sig (1 byte) fit,
    // too-big.bin (2000 bytes) exceeds its 1000.
    limits.wanted = {{"image.bin", 1000}, {"sig", 10}, {"too-big.bin", 1000}};
    EXPECT_TRUE(ExtractArchive(zip, folder_, limits));
    // The sink is cleared before log goes out of scope, so no later message can reach the captured
    // reference.
    SetDiagLogSink({});
    const std::map<std::string, std::string> expected = {{"image.bin", std::string(800, 'i')}, {"sig", "S"}};
    EXPECT_EQ(Files(folder_), expected);
    int notices = 0;
    int errors = 0;
    for (const auto& [level, message] : log) {
        if (level == kLogNotice) ++notices;
        if (level == kLogError) {
            ++errors;
            // Every error must name the oversized entry.
            EXPECT_NE(message.find("too-big.bin"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(notices, 3);  // junk.bin, ../x, link
    EXPECT_GE(errors, 1);   // only about the entry that was too large
}

}  // namespace
}  // namespace tarnwick

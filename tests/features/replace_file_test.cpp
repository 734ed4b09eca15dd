/*
 * Checks that writing a file replaces it only once the new bytes are fully written. A write cut
 * short keeps the earlier file and leaves no stray file beside it, a pipe or folder target is
 * refused, and a link keeps pointing at its file. A folder that cannot be written, or does not
 * exist, is reported. A forked child with a small file size limit stands in for a full disk.
 * ExportFailureTest runs the same checks over the plain writer and each export, all taken from
 * Writers().
 */
#include "features/files/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "features/file_test_support.h"
#include "features/macros/macro_file.h"
#include "features/profiles/profile_file.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

constexpr char kEarlier[] = "the earlier good file\n";
// Larger than the write limit below, so the write stops part-way.
const std::string kLarge(64 * 1024, 'x');
constexpr rlim_t kWriteLimit = 1024;

// The names in `folder`, to see that no temporary file is left behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `write` in a child process whose file size limit is kWriteLimit bytes (a full disk as far
// as the writer can tell); returns the child's exit code: 0 when `write` reported success.
int WriteUnderSizeLimit(const std::function<bool()>& write) {
    // fork gives the child the fixture's store and folders, so the lambda runs there unchanged,
    // and only the child gets the limit.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing
        const rlimit limit{kWriteLimit, kWriteLimit};
        // RLIMIT_FSIZE caps how large the child may make any file, so a write past 1024 bytes
        // fails in the child only.
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips atexit handlers and static destructors, so the child does not run the test
        // framework's shutdown a second time.
        _exit(write() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no test expects, so a crash is told apart from a
    // reported failure (1).
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A profile store with one active profile, for the exports.
class ExportFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::OpenStore(store_, folder_.path() / "store"));
        // The profile's name is the 64 KiB string, so its export outgrows the limit; AddProfile
        // returned id 1, which the profile export names.
        ASSERT_EQ(store_.AddProfile(ProfileRecord{0, std::string(kLarge), "", 0, 0}), 1);
        ASSERT_TRUE(store_.SetActiveProfile(1));
        // The macro holds kLarge too, so its exports also pass the limit.
        macro_id_ = store_.AddMacro(kLarge);
        ASSERT_GT(macro_id_, 0);
        out_ = folder_.path() / "out";
        std::filesystem::create_directories(out_);
    }

    // Every way the program writes a file, each producing more than kWriteLimit bytes.
    std::vector<std::pair<std::string, std::function<bool(const std::filesystem::path&)>>> Writers() {
        return {
            {"contents",
             [](const std::filesystem::path& p) {
                 std::string error;
                 return ReplaceFileContents(p, kLarge, error);
             }},
            {"profile export",
             [this](const std::filesystem::path& p) {
                 std::string error;
                 return ExportProfile(store_, 1, 1, true, p, error);
             }},
            {"macro export",
             [this](const std::filesystem::path& p) {
                 std::string error;
                 return ExportMacro(store_, macro_id_, kLarge, p, error);
             }},
            {"all macros export",
             [this](const std::filesystem::path& p) {
                 std::string error;
                 return ExportMacros(store_, p, error);
             }},
        };
    }

    TempDir folder_;
    ConfigStore store_;
    std::int32_t macro_id_ = 0;
    std::filesystem::path out_;
};

TEST_F(ExportFailureTest, AFullDiskKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    // Each writer gets its own target file, so `before` is taken again each round and already
    // lists this target.
    for (const auto& [what, write] : Writers()) {
        SCOPED_TRACE(what);
        const auto target = folder_.Write("out/" + what + ".xml", kEarlier);
        const std::vector<std::string> before = Names(out_);
        // Exit code 1 means the writer returned false: it neither crashed nor claimed success.
        EXPECT_EQ(WriteUnderSizeLimit([&write, &target] { return write(target); }), 1);
        EXPECT_EQ(ReadFileBytes(target), kEarlier);
        // An unchanged listing means no partly written temporary file was left behind.
        EXPECT_EQ(Names(out_), before);
        // Without the limit the same write succeeds and replaces the file.
        EXPECT_TRUE(write(target));
        EXPECT_NE(ReadFileBytes(target), kEarlier);
        EXPECT_EQ(Names(out_), before);
    }
}

TEST_F(ExportFailureTest, ATargetThatIsNotARegularFileIsRefusedAndKept) {
    const auto fifo = out_ / "pipe.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader keeps a writer from blocking on the pipe, so a wrong write shows as data instead.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto folder = out_ / "folder.xml";
    std::filesystem::create_directories(folder / "inside");
    for (const auto& [what, write] : Writers()) {
        SCOPED_TRACE(what);
        // Refusing is not enough on its own: the pipe must still be a pipe afterwards, not a
        // regular file put in its place.
        EXPECT_FALSE(write(fifo));
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        char byte = 0;
        // With O_NONBLOCK, a read on an empty pipe gives -1 or 0, so only a written byte gives 1.
        EXPECT_LE(read(reader, &byte, 1), 0) << "something was written into the pipe";
        // A folder target must be refused too, with its contents left in place.
        EXPECT_FALSE(write(folder));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    }
    close(reader);
    // Only the two targets remain, so no writer left a temporary file in out.
    EXPECT_EQ(Names(out_), (std::vector<std::string>{"folder.xml", "pipe.xml"}));
}

TEST(ReplaceFileTest, ALinkStaysAndTheFileItNamesIsReplacedKeepingItsPermissions) {
    TempDir folder;
    const auto real = folder.Write("real.xml", kEarlier);
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const auto link = folder.path() / "link.xml";
    std::filesystem::create_symlink(real, link);
    std::string error;
    // The write follows the link: the new bytes land in real.xml while link.xml stays a symbolic
    // link.
    ASSERT_TRUE(ReplaceFileContents(link, "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
    // The replaced file keeps the 0640 mode set above.
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(ReplaceFileTest, AFolderThatCannotBeWrittenKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    TempDir folder;
    const auto target = folder.Write("locked/p.xml", kEarlier);
    // Read and search but no write on the folder: the file can still be read, but no new file can
    // be made beside it.
    std::filesystem::permissions(target.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(target, "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(target), kEarlier);
    // Write permission is given back so TempDir can remove the folder; failed EXPECTs above do not
    // stop the test before this line.
    std::filesystem::permissions(target.parent_path(), std::filesystem::perms::owner_all);
}

TEST(ReplaceFileTest, AMissingFolderIsReported) {
    TempDir folder;
    std::string error;
    // The missing folder must be reported, not created on the way.
    EXPECT_FALSE(ReplaceFileContents(folder.path() / "no" / "p.xml", "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no"));
}

}  // namespace
}  // namespace tarnwick

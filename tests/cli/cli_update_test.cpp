// tarnwick-cli firmware and update commands: a local image, and the update server played by a
// local HTTP server named in a copy of the program folder.
#include <fstream>

#include "cli_runner.h"
#include "support/http_test_server.h"
#include "support/zip_fixtures.h"
#include "update/update_server.h"

namespace tarnwick::testing {
namespace {

// Text that ProgramFolder searches for in the copied data files; Replace asserts that each one is
// found.
constexpr char kShippedFirmwareUrl[] = "https://updates.example.com/tarnwick/firmware/tarnwick_m1/";
constexpr char kShippedUpgradeUrl[] = "https://updates.example.com/tarnwick/";

// A deterministic byte pattern ((i * 7 + 3) & 0xFF, so 3, 10, 17, …) that lets a comparison show
// the exact bytes the mouse received.
std::string Image(std::size_t size) {
    std::string image;
    for (std::size_t i = 0; i < size; ++i) image += static_cast<char>((i * 7 + 3) & 0xFF);
    return image;
}

// Each test gets its own local HTTP server; ProgramFolder points the copied configuration at it,
// and RouteBody decides what each path answers.
class CliUpdateTest : public CliFixture {
  protected:
    // A program folder whose firmware and upgrade addresses point at the local server.
    std::filesystem::path ProgramFolder() {
        const auto folder = temp_.path() / "program";
        std::filesystem::copy(SourceDir() / "data", folder, std::filesystem::copy_options::recursive);
        // The device description holds the firmware address, config.xml the program update
        // address; both now lead to /fw/ and /up/ on the local server.
        Replace(folder / "device" / "tarnwick_m1.xml", kShippedFirmwareUrl, server_.Url("/fw/"));
        Replace(folder / "config.xml", kShippedUpgradeUrl, server_.Url("/up/"));
        return folder;
    }
    // The server path of an address the engine builds.
    std::string PathOf(const std::string& address) { return address.substr(server_.Url("").size()); }

    // Static with ASSERT, so a missing `from` ends only this helper; the caller goes on with an
    // unedited copy.
    static void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
        std::string text = ReadFileBytes(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << text;
    }

    // The simulator keeps the flashed bytes in a file beside its state file, and the tests compare
    // that file with the image.
    std::string SentImage() const { return ReadFileBytes(temp_.path() / "mouse.txt.firmware"); }

    HttpTestServer server_;
};

TEST_F(CliUpdateTest, FlashSendsALocalImageThroughTheUpdateInterface) {
    const std::string image = Image(100);
    const auto file = temp_.Write("image.bin", image);
    const CliRun run = Run({"firmware", "flash", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"bytes\":100,\"sent\":true")) << run.out;
    EXPECT_NE(run.err.find("100%"), std::string::npos) << run.err;  // progress on standard error
    // The endpoint keeps whole 16-byte blocks; the last one is padded with 0xFF.
    EXPECT_EQ(SentImage(), image + std::string(12, '\xFF'));
    // A local image that does not exist is exit status 2.
    EXPECT_EQ(Run({"firmware", "flash", (temp_.path() / "missing.bin").string()}).status, 2);
}

TEST_F(CliUpdateTest, CheckThenUpdateDownloadsUnpacksAndTransfersTheNewestImage) {
    const auto program = ProgramFolder();
    const std::string firmware = server_.Url("/fw/");
    // The server claims version 106 while the simulated mouse reports 105, so check must report a
    // newer image.
    server_.RouteBody(PathOf(FirmwareVersionAddress(firmware)), "106");
    const std::string image = Image(64);
    const auto zip = temp_.path() / "fw.zip";
    // The package holds the variant A image named for version 106, at the address the engine
    // builds from the package name.
    ASSERT_TRUE(MakeZipWithPython(zip, {{FirmwareImageName(Variant::A, "106"), image}}));
    server_.RouteBody(PathOf(FirmwarePackageAddress(firmware, FirmwarePackageName("106"))),
                      ReadFileBytes(zip));

    const CliRun check = RunWith({"--simulate", "--json", "--data", program.string()}, {"firmware", "check"});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(check.Has("\"current\":\"105\",\"latest\":\"106\",\"newer\":true")) << check.out;
    // Check alone must not flash anything.
    EXPECT_TRUE(SentImage().empty());

    const CliRun update =
        RunWith({"--simulate", "--json", "--data", program.string()}, {"firmware", "update"});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_TRUE(update.Has("\"sent\":true")) << update.out;
    // 64 bytes is exactly four 16-byte blocks, so no 0xFF padding is added.
    EXPECT_EQ(SentImage(), image);
    EXPECT_NE(update.err.find("100%"), std::string::npos) << update.err;
}

TEST_F(CliUpdateTest, AnUpToDateMouseGetsNothingAndAMissingServerIsAFailure) {
    const auto program = ProgramFolder();
    // The server claims the version the mouse already runs, so update must report newer false and
    // send nothing.
    server_.RouteBody(PathOf(FirmwareVersionAddress(server_.Url("/fw/"))), "105");
    const CliRun update =
        RunWith({"--simulate", "--json", "--data", program.string()}, {"firmware", "update"});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_TRUE(update.Has("\"newer\":false")) << update.out;
    EXPECT_TRUE(update.Has("\"sent\":false")) << update.out;
    EXPECT_TRUE(SentImage().empty());

    // No program version on the server: exit 1 naming the command.
    const CliRun program_check = RunWith({"--json", "--data", program.string()}, {"update", "check"});
    // No route answers the program version, so the check fails with status 1 and a message
    // prefixed by the program and command name.
    EXPECT_EQ(program_check.status, 1);
    EXPECT_EQ(program_check.err.rfind("tarnwick-cli: update check:", 0), 0u) << program_check.err;
}

TEST_F(CliUpdateTest, UpdateCheckComparesTheProgramVersion) {
    const auto program = ProgramFolder();
    // The copied program data reports 1.0.0; the server answers 1.0.1.
    server_.RouteBody(PathOf(ProgramVersionAddress(server_.Url("/up/"))), "1.0.1");
    const CliRun run = RunWith({"--json", "--data", program.string()}, {"update", "check"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"current\":\"1.0.0\",\"latest\":\"1.0.1\",\"newer\":true")) << run.out;
}

}  // namespace
}  // namespace tarnwick::testing

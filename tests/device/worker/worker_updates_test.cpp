// The update tasks with every real part: a version file and a firmware package served over
// loopback HTTP, libcurl, the zip reader, and the simulated mouse's firmware interface.
#include "device/worker/worker_updates.h"

#include <gtest/gtest.h>

#include <fstream>

#include "device/worker/device_task.h"
#include "support/http_test_server.h"
#include "support/zip_fixtures.h"
#include "update/update_server.h"
#include "worker_fixture.h"

namespace tarnwick::testing {
namespace {

// What the update tasks showed, in order.
class UpdateRecorder final : public UpdateView {
  public:
    // Every override appends one text line to calls, so the vector keeps both what each task
    // showed and the order in which it showed it.
    void SetProgramUpdateLabel(const std::string& text) override { calls.push_back("program label " + text); }
    void EnableProgramUpdateButton(bool on) override {
        calls.push_back("program button " + std::to_string(on));
    }
    void SetFirmwareUpdateLabel(const std::string& text) override {
        calls.push_back("firmware label " + text);
    }
    void EnableFirmwareUpdateButton(bool on) override {
        calls.push_back("firmware button " + std::to_string(on));
    }
    void PostUpdateOffer(update::OfferKind kind) override {
        calls.push_back("offer " + std::to_string(static_cast<int>(kind)));
    }
    void PostDownloadProgress(int percent) override {
        calls.push_back("progress " + std::to_string(percent));
    }
    void ShowFirmwareStep(const std::string& text, int percent) override {
        calls.push_back("step " + text + " " + std::to_string(percent));
    }
    void EndFirmwareDialog() override { calls.push_back("end dialog"); }
    void EndProgramForInstaller() override { calls.push_back("end program"); }
    void ShowDownloadFailed(const std::string& text) override { calls.push_back("failed " + text); }
    // A linear search for an exact match anywhere in calls; it says nothing about order or about
    // how often the call came.
    bool Saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> calls;
};

// The server path under which the first model's firmware address is served; SetUp writes the full
// loopback address for it into the model's description.
constexpr char kFirmwarePath[] = "/fw";
// The version the loopback server reports as the newest; the tests plug in mice that report 105 or
// 106 against it.
constexpr char kLatestFirmware[] = "106";

// Fills the image with i * 7 + 3 truncated to a byte, so neighbouring bytes differ and a shifted
// or dropped byte fails the comparison: i = 0 gives 3, i = 1 gives 10, and i = 37 gives 262, which
// wraps to 6.
std::vector<std::uint8_t> TestImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

class WorkerUpdatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The loopback server has to be listening before any address is taken from it.
        ASSERT_TRUE(server_.running());
        // A program folder whose first model takes its firmware from the loopback server.
        std::filesystem::copy(SourceDir() / "data", program_.path(),
                              std::filesystem::copy_options::recursive);
        // Only the copied description is edited; the source data folder stays as it was.
        const auto description = program_.path() / "device" / "tarnwick_m1.xml";
        std::string text = ReadFileBytes(description);
        // 15 is the length of the searched text up to and including the opening quote, so start
        // lands on the first character of the address, and the replace runs up to the closing
        // quote.
        const std::size_t start = text.find("<firmware url=\"") + 15;
        text.replace(start, text.find('"', start) - start, server_.Url(kFirmwarePath));
        // The stream is a temporary, so it closes and flushes before the worker fixture reads the
        // program folder below.
        std::ofstream(description, std::ios::trunc) << text;

        // The fixture must exist before the update tasks are built, since they take its manager,
        // catalog and description.
        fixture_ = std::make_unique<WorkerFixture>(Variant::A, program_.path());
        WorkerFixture& f = *fixture_;
        // The firmware source is a lambda that reads the worker's state on each call, so a check
        // sees whatever the most recent start read stored. The last argument ignores every
        // duration it is given.
        updates_ = std::make_unique<WorkerUpdates>(
            *f.manager_,
            UpdateSources{f.catalog_, f.description_,
                          [&f] { return f.worker_->context().state.mouse_firmware; }},
            recorder_, TestText, program_.path() / "user", Variant::A, [](std::chrono::milliseconds) {});
    }

    // The server path of an address the update tasks will ask for.
    std::string PathOf(const std::string& address) const { return address.substr(server_.Url("").size()); }

    // The version file and the package are both routed under the base from kFirmwarePath, at the
    // addresses the update code derives from that base.
    void ServeFirmware(const std::vector<std::uint8_t>& image) {
        const std::string base = server_.Url(kFirmwarePath);
        server_.RouteBody(PathOf(FirmwareVersionAddress(base)), kLatestFirmware);
        const auto zip = program_.path() / "package.zip";
        // The package holds a single entry, the image under the name the update code expects for
        // variant A and version 106.
        ASSERT_TRUE(MakeZipWithPython(zip, {{FirmwareImageName(Variant::A, kLatestFirmware),
                                             std::string(image.begin(), image.end())}}));
        server_.RouteBody(PathOf(FirmwarePackageAddress(base, FirmwarePackageName(kLatestFirmware))),
                          ReadFileBytes(zip));
    }

    // The declaration order matters on teardown: updates_ is destroyed before fixture_, whose
    // members it refers to, and the server outlives both.
    HttpTestServer server_;
    TempDir program_;
    UpdateRecorder recorder_;
    std::unique_ptr<WorkerFixture> fixture_;
    std::unique_ptr<WorkerUpdates> updates_;
};

TEST_F(WorkerUpdatesTest, FirmwareUpdateFromCheckToTheMouseHoldingTheNewImage) {
    const std::vector<std::uint8_t> image = TestImage(1000);
    ServeFirmware(image);
    WorkerFixture& f = *fixture_;
    sim::SimMouseConfig config = f.MouseConfig();
    sim::SimUsbIdentity identity;
    // The start read below turns release number 0x0105 into firmware "105", as the assertion after
    // it checks.
    identity.release_number = 0x0105;
    const sim::SimDeviceId cable = f.sim_.PlugCable(f.sim_.CreateMouse(config), identity);
    f.worker_->RunTask(task::kStartRead);
    ASSERT_EQ(f.worker_->context().state.mouse_firmware, "105");

    updates_->CheckFirmwareVersion();
    // The recorder stores the offer kind as its integer; kind 2 is the offer that is expected when
    // 106 is newer than 105.
    EXPECT_TRUE(recorder_.Saw("offer 2")) << "106 is newer than 105";
    EXPECT_EQ(updates_->Facts().latest_firmware_version, kLatestFirmware);

    updates_->DownloadFirmware();
    ASSERT_EQ(updates_->last_transfer(), std::optional<bool>(true));
    const sim::SimFirmwareState firmware = f.sim_.Firmware(cable);
    EXPECT_TRUE(firmware.started && firmware.ended);
    EXPECT_EQ(firmware.crc_errors + firmware.sequence_errors + firmware.format_errors, 0);
    // The mouse may hold more than was sent, but the sent bytes must come first and the rest must
    // all be 0xFF.
    ASSERT_GE(firmware.image.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), firmware.image.begin()));
    EXPECT_TRUE(std::all_of(firmware.image.begin() + static_cast<long>(image.size()), firmware.image.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(recorder_.Saw("end dialog"));
}

TEST_F(WorkerUpdatesTest, SameFirmwareOffersNothingAndAMissingPackageSendsNothing) {
    WorkerFixture& f = *fixture_;
    sim::SimUsbIdentity identity;
    // The mouse reports 106, the same version the server gives, so the check must find nothing
    // newer.
    identity.release_number = 0x0106;
    const sim::SimDeviceId cable = f.sim_.PlugCable(f.sim_.CreateMouse(f.MouseConfig()), identity);
    f.worker_->RunTask(task::kStartRead);
    server_.RouteBody(PathOf(FirmwareVersionAddress(server_.Url(kFirmwarePath))), kLatestFirmware);

    updates_->CheckFirmwareVersion();
    EXPECT_FALSE(recorder_.Saw("offer 2"));
    updates_->DownloadFirmware();  // the package is not on the server
    // Either a false or an empty result passes; the only requirement is that no transfer reports
    // success.
    EXPECT_NE(updates_->last_transfer(), std::optional<bool>(true));
    EXPECT_FALSE(f.sim_.Firmware(cable).started);
    // The failed download stays on the dialog for the user to read and close.
    EXPECT_FALSE(recorder_.Saw("end dialog"));
    // Exactly one failure message is expected, so a failed download is reported once and not again
    // on each retry or step.
    EXPECT_EQ(std::count_if(recorder_.calls.begin(), recorder_.calls.end(),
                            [](const std::string& call) { return call.starts_with("failed "); }),
              1);
}

// A dialog closed after the last task does not stop the next one; the end of the program does.
TEST_F(WorkerUpdatesTest, CancelStopsTheRunningTaskOnlyAndCloseStopsEveryLaterOne) {
    WorkerFixture& f = *fixture_;
    sim::SimUsbIdentity identity;
    identity.release_number = 0x0106;
    f.sim_.PlugCable(f.sim_.CreateMouse(f.MouseConfig()), identity);
    f.worker_->RunTask(task::kStartRead);
    server_.RouteBody(PathOf(FirmwareVersionAddress(server_.Url(kFirmwarePath))), kLatestFirmware);

    // A cancel made before the check still leaves it comparing as the same version, so Cancel only
    // affects a task that is already running.
    updates_->cancel_flag().Cancel();
    updates_->CheckFirmwareVersion();
    EXPECT_EQ(updates_->Facts().firmware_check, update::CheckResult::kSame);
    // After Close, every later check reports cancelled.
    updates_->cancel_flag().Close();
    updates_->CheckFirmwareVersion();
    EXPECT_EQ(updates_->Facts().firmware_check, update::CheckResult::kCancelled);
}

}  // namespace
}  // namespace tarnwick::testing

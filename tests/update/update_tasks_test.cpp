/*
 * Tests UpdateTasks against a local HTTP server. It covers the program and firmware version
 * checks, the answers to update offers, the download and signature check of the program installer
 * package, and the download and sending of firmware. The fixture fills UpdateState with the
 * server's addresses and the versions in use. It builds UpdateTasks from a real CurlFetcher, a
 * RecordingView that logs each view call as a line of text, a send_firmware callback that keeps
 * the image and reports progress, and a pause callback that logs instead of waiting. Each test
 * compares the logged calls and a state snapshot with expected values. Table-driven tests reset
 * the calls and the state fields they check before each case.
 */
#include "update/update_tasks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "base/diag_log.h"
#include "installer_fixture.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"
#include "update/curl_fetcher.h"
#include "update/update_offer.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::ZipEntrySpec;
using Calls = std::vector<std::string>;

// Returns "T" followed by the number, so the expected call lists show which text number each label
// asked for; for example, 582 gives "T582".
std::string FakeText(int number) {
    return "T" + std::to_string(number);
}

// Records what the window would show, in call order.
class RecordingView : public UpdateView {
  public:
    void SetProgramUpdateLabel(const std::string& text) override { calls.push_back("program label " + text); }
    void EnableProgramUpdateButton(bool enabled) override {
        calls.push_back(enabled ? "program button on" : "program button off");
    }
    void SetFirmwareUpdateLabel(const std::string& text) override {
        calls.push_back("firmware label " + text);
    }
    void EnableFirmwareUpdateButton(bool enabled) override {
        calls.push_back(enabled ? "firmware button on" : "firmware button off");
    }
    void PostUpdateOffer(update::OfferKind kind) override {
        // Offer kinds are logged as their integer value. The check tests pair "offer 1" with the
        // program check and "offer 2" with the firmware check.
        calls.push_back("offer " + std::to_string(static_cast<int>(kind)));
    }
    // Percentages go to their own list, so the call lists do not depend on how many progress
    // reports a download makes.
    void PostDownloadProgress(int percent) override { progress.push_back(percent); }
    void ShowFirmwareStep(const std::string& text, int percent) override {
        calls.push_back("step " + text + " " + std::to_string(percent));
    }
    void EndFirmwareDialog() override { calls.push_back("end dialog"); }
    void EndProgramForInstaller() override { calls.push_back("end program"); }
    void ShowCheckResult(update::OfferKind kind, update::CheckResult result) override {
        calls.push_back("result " + std::to_string(static_cast<int>(kind)) + " " +
                        std::to_string(static_cast<int>(result)));
    }
    void ShowDownloadFailed(const std::string& text) override { calls.push_back("failed " + text); }

    // Kept in call order; tests clear it before each case so that only that case's calls are
    // compared.
    Calls calls;
    std::vector<int> progress;
};

class UpdateTasksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every address below is built from this server, so the test stops here if it did not
        // start.
        ASSERT_TRUE(server_.running());
        // The versions in use are program 1.0.5 and mouse firmware 105, so a server that answers
        // 1.0.6 or 106 is newer. The package routes served later (with doubled slashes) are the
        // paths the tasks build from these addresses.
        state_.Update([this](UpdateFacts& facts) {
            facts.upgrade_address = server_.Url("/tarnwick/");
            facts.program_version = "1.0.5";
            facts.firmware_address = server_.Url("/fw");
            facts.mouse_firmware_version = "105";
        });
    }

    // Builds fresh tasks from the fixture's shared parts. `variant` decides which image name the
    // firmware download looks for, and `transfer_ok` is what the send callback returns.
    UpdateTasks MakeTasks(Variant variant = Variant::A, bool transfer_ok = true) {
        UpdateTaskParts parts{
            .fetcher = fetcher_,
            .view = view_,
            .state = state_,
            .texts = FakeText,
            .send_firmware =
                [this, transfer_ok](std::span<const std::uint8_t> image,
                                    const std::function<void(int)>& progress) {
                    // Copies the bytes out of the span, so the test can compare them after the
                    // call returns.
                    sent_images_.emplace_back(image.begin(), image.end());
                    // These two reports show up as "step T592 55" and "step T592 100" in the
                    // firmware expectations.
                    progress(55);
                    progress(100);
                    return transfer_ok;
                },
            .pause =
                [this](std::chrono::milliseconds pause) {
                    // Logs the length instead of waiting, so the tests check both 100 ms pauses in
                    // kDialogEnd without sleeping.
                    view_.calls.push_back("pause " + std::to_string(pause.count()));
                },
            .data_folder = data_folder_,
            .installer_key = keys_.public_key_base64(),
            .variant = variant,
        };
        return UpdateTasks(std::move(parts));
    }

    // The working folder for downloads; the tests check that packages and unpacked files are gone
    // from it afterwards.
    fs::path Temp() const { return data_folder_ / "temp"; }

    HttpTestServer server_;
    TempDir dir_;
    fs::path data_folder_ = dir_.path() / "Tarnwick Files";
    CurlFetcher fetcher_;
    RecordingView view_;
    UpdateState state_;
    testing::InstallerKeys keys_;
    // One entry per send_firmware call; tests that run several cases clear it between them.
    std::vector<std::vector<std::uint8_t>> sent_images_;
};

// One server answer, with the view calls, program_update_state and latest_program_version expected
// after a check.
struct ProgramCheckCase {
    const char* server_version;  // nullptr: the server has no version file
    Calls expected;
    int state;
    const char* latest;
};

TEST_F(UpdateTasksTest, ProgramVersionCheck) {
    // The order of calls differs by outcome. An offer gives result, button on, label, offer; up to
    // date gives result, label, button off; a refused answer sets the label first and then gives
    // the result, and never touches the button. "1.1" is offered because part counts differ, and
    // "1.0.4" counts as up to date.
    const ProgramCheckCase cases[] = {
        {"1.0.6",
         {"result 1 0", "program button on", "program label T582: v1.0.6", "offer 1"},
         update::kStateOffered,
         "1.0.6"},
        {"1.1",
         {"result 1 0", "program button on", "program label T582: v1.1", "offer 1"},
         update::kStateOffered,
         "1.1"},
        {"1.0.5",
         {"result 1 1", "program label T580", "program button off"},
         update::kStateUpToDate,
         "1.0.5"},
        {"1.0.4",
         {"result 1 1", "program label T580", "program button off"},
         update::kStateUpToDate,
         "1.0.4"},
        // The usual trailing newline is not part of the version (it would break the address).
        {"1.09\n",
         {"result 1 0", "program button on", "program label T582: v1.09", "offer 1"},
         update::kStateOffered,
         "1.09"},
        // Anything that cannot be told leaves the label saying so, never "latest version".
        {"1.0.6.00001", {"program label T1151", "result 1 2"}, update::kStateNotChecked, ""},  // 11 chars
        {"%s%n%x", {"program label T1151", "result 1 2"}, update::kStateNotChecked, ""},
        {nullptr, {"program label T1151", "result 1 2"}, update::kStateNotChecked, ""},  // 404
    };
    // Each case uses its own server, so the nullptr case really gets a 404 rather than an earlier
    // case's body.
    for (const ProgramCheckCase& c : cases) {
        SCOPED_TRACE(c.server_version ? c.server_version : "404");
        HttpTestServer server;
        if (c.server_version) server.RouteBody("/tarnwick/version", c.server_version);
        // Sets latest to "stale" so that the refused cases prove the check clears it to "" rather
        // than leaving the old value.
        state_.Update([&](UpdateFacts& facts) {
            facts.upgrade_address = server.Url("/tarnwick/");
            facts.latest_program_version = "stale";
            facts.program_update_state = update::kStateNotChecked;
        });
        view_.calls.clear();
        // Fresh tasks for each case, so nothing carries over between checks except the shared
        // state that was just reset.
        MakeTasks().CheckProgramVersion();
        EXPECT_EQ(view_.calls, c.expected);
        const UpdateFacts facts = state_.Snapshot();
        EXPECT_EQ(facts.program_update_state, c.state);
        EXPECT_EQ(facts.latest_program_version, c.latest);
    }
}

struct FirmwareCheckCase {
    const char* mouse_version;
    const char* server_version;
    Calls expected;
    int state;
    const char* latest;
};

// The firmware label writes "106" as "V1.06". "099" against 105 counts as up to date. A
// 10-character answer goes over the firmware limit, and " 106\r\n" is trimmed first. An unknown
// mouse version stores the server's version but cannot be compared. Refused cases make no label
// call here, unlike the program check.
TEST_F(UpdateTasksTest, FirmwareVersionCheck) {
    const FirmwareCheckCase cases[] = {
        {"105",
         "106",
         {"result 2 0", "firmware label T582: V1.06", "firmware button on", "offer 2"},
         update::kStateOffered,
         "106"},
        {"105",
         "099",
         {"result 2 1", "firmware label T580", "firmware button off"},
         update::kStateUpToDate,
         "099"},
        {"105",
         "105",
         {"result 2 1", "firmware label T580", "firmware button off"},
         update::kStateUpToDate,
         "105"},
        {"105", "1060000000", {"result 2 2"}, update::kStateNotChecked, ""},  // 10 characters
        {"105",
         " 106\r\n",
         {"result 2 0", "firmware label T582: V1.06", "firmware button on", "offer 2"},
         update::kStateOffered,
         "106"},
        {"", "106", {"result 2 2"}, update::kStateNotChecked, "106"},  // mouse version unknown
    };
    for (const FirmwareCheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.mouse_version) + " vs " + c.server_version);
        server_.RouteBody("/fw/mouse/version", c.server_version);
        // latest_firmware_version is not reset, so the 10-character case expecting "" proves the
        // check clears the "105" stored by the case before it.
        state_.Update([&](UpdateFacts& facts) {
            facts.mouse_firmware_version = c.mouse_version;
            facts.firmware_update_state = update::kStateNotChecked;
        });
        view_.calls.clear();
        MakeTasks().CheckFirmwareVersion();
        EXPECT_EQ(view_.calls, c.expected);
        const UpdateFacts facts = state_.Snapshot();
        EXPECT_EQ(facts.firmware_update_state, c.state);
        EXPECT_EQ(facts.latest_firmware_version, c.latest);
    }
}

// Records the offer dialog's answers and what follows from them.
class RecordingHost : public UpdateOfferHost {
  public:
    // Every AskToUpdate returns this fixed answer, so one host plays either an accepting user or a
    // declining one.
    explicit RecordingHost(bool answer_ok) : answer_ok_(answer_ok) {}
    bool AskToUpdate(const std::string& caption, const std::string& text) override {
        calls.push_back("ask " + caption + " | " + text);
        return answer_ok_;
    }
    void QueueProgramDownload() override { calls.push_back("queue 26"); }
    void QueueFirmwareDownload() override { calls.push_back("queue 27"); }
    void ShowProgramDownloadDialog() override { calls.push_back("program dialog"); }
    void ShowFirmwareUpdateDialog() override { calls.push_back("firmware dialog"); }

    Calls calls;

  private:
    bool answer_ok_;
};

TEST_F(UpdateTasksTest, AcceptedOffersQueueTheDownloadAndOpenTheDialog) {
    UpdateFacts facts;
    facts.latest_program_version = "1.0.6";
    facts.latest_firmware_version = "106";
    RecordingHost program(true);
    // Kind 1 asks with the program wording and the version as given ("V1.0.6"), then queues and
    // opens the program dialog. Kind 2 writes firmware "106" as "V1.06". Any other kind returns
    // false without asking.
    EXPECT_TRUE(AnswerUpdateOffer(1, facts, FakeText, program));
    EXPECT_EQ(program.calls, (Calls{"ask T581 | T582:V1.0.6, T583", "queue 26", "program dialog"}));
    RecordingHost firmware(true);
    EXPECT_TRUE(AnswerUpdateOffer(2, facts, FakeText, firmware));
    EXPECT_EQ(firmware.calls, (Calls{"ask T551 | T582:V1.06, T583", "queue 27", "firmware dialog"}));
    RecordingHost other(true);
    EXPECT_FALSE(AnswerUpdateOffer(3, facts, FakeText, other));
    EXPECT_TRUE(other.calls.empty());
}

// Declining leaves the state as the check set it, so a second check repeats the whole offer
// sequence.
TEST_F(UpdateTasksTest, CancelledOfferChangesNothingAndTheNextCheckOffersAgain) {
    server_.RouteBody("/tarnwick/version", "1.0.6");
    UpdateTasks tasks = MakeTasks();
    tasks.CheckProgramVersion();
    RecordingHost host(false);
    // A declined offer returns false, and only the question is logged: nothing is queued and no
    // dialog opens.
    EXPECT_FALSE(AnswerUpdateOffer(1, state_.Snapshot(), FakeText, host));
    EXPECT_EQ(host.calls, (Calls{"ask T581 | T582:V1.0.6, T583"}));
    view_.calls.clear();
    tasks.CheckProgramVersion();
    EXPECT_EQ(view_.calls,
              (Calls{"result 1 0", "program button on", "program label T582: v1.0.6", "offer 1"}));
}

class ProgramDownloadTest : public UpdateTasksTest {
  protected:
    // Serves a package made with the zip tool from the given files of a staging folder.
    void ServePackage(const std::vector<std::string>& files) {
        // Builds the archive with the external zip tool from the named files in staging_. It is
        // served at the path the tasks build from the upgrade address and the version 1.0.6.
        const fs::path zip = dir_.path() / "Mouse-Setup-1.0.6.zip";
        // Removes the old archive, so a rebuild in a loop does not add entries to the previous
        // one.
        fs::remove(zip);
        ASSERT_TRUE(testing::MakeZipWithTool(zip, staging_, files));
        server_.RouteBody("/tarnwick///Mouse-Setup-1.0.6.zip", ReadFileBytes(zip));
    }

    void SetUp() override {
        UpdateTasksTest::SetUp();
        fs::create_directories(staging_);
        // With 1.0.6 as the latest version, the tasks ask for Mouse-Setup-1.0.6.zip.
        state_.Update([](UpdateFacts& facts) { facts.latest_program_version = "1.0.6"; });
    }

    fs::path staging_ = dir_.path() / "staging";
    fs::path marker_ = dir_.path() / "installer-ran";
};

TEST_F(ProgramDownloadTest, SignedInstallerRunsAndTheProgramEnds) {
    // Writes an installer and its signature made with the fixture's keys; running the installer
    // creates marker_.
    keys_.WriteSignedInstaller(staging_ / "Mouse-Setup-1.0.6.run", staging_ / "Mouse-Setup-1.0.6.run.sig",
                               marker_, false);
    ServePackage({"Mouse-Setup-1.0.6.run", "Mouse-Setup-1.0.6.run.sig"});
    // On success the only view call is "end program". The marker is waited for rather than checked
    // at once.
    MakeTasks().DownloadProgram();
    EXPECT_EQ(view_.calls, (Calls{"end program"}));
    EXPECT_TRUE(testing::WaitForFile(marker_));
    EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.zip"));
    ASSERT_FALSE(view_.progress.empty());
    // Progress must reach 100, and its first report is 2.
    EXPECT_EQ(view_.progress.front(), 2);
    EXPECT_EQ(view_.progress.back(), 100);
}

TEST_F(ProgramDownloadTest, UnsignedOrTamperedInstallerIsDeletedAndNeverRun) {
    struct Case {
        const char* name;
        bool sign;
        bool tamper;
    };
    // "unsigned" serves the installer without a .sig file; "tampered" signs it and then appends a
    // line, so the signature no longer matches.
    for (const Case c : {Case{"unsigned", false, false}, Case{"tampered", true, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(staging_);
        fs::create_directories(staging_);
        const fs::path installer = staging_ / "Mouse-Setup-1.0.6.run";
        keys_.WriteSignedInstaller(installer, staging_ / "Mouse-Setup-1.0.6.run.sig", marker_, false);
        // Appending after signing changes the bytes that the signature covers.
        if (c.tamper) std::ofstream(installer, std::ios::app) << "echo tampered\n";
        std::vector<std::string> files = {"Mouse-Setup-1.0.6.run"};
        if (c.sign) files.push_back("Mouse-Setup-1.0.6.run.sig");
        ServePackage(files);
        view_.calls.clear();
        MakeTasks().DownloadProgram();
        // Both cases end with the same single failure call and no "end program".
        EXPECT_EQ(view_.calls, (Calls{"failed T1280"}));
        EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.run"));
        EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.zip"));
        // Gives an installer that was started by mistake time to write the marker before the
        // check.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(fs::exists(marker_));
    }
}

TEST_F(ProgramDownloadTest, MissingPackageEndsTheChain) {
    // A signed installer left from before is not started when the download fails.
    fs::create_directories(Temp());
    keys_.WriteSignedInstaller(Temp() / "Mouse-Setup-1.0.6.run", Temp() / "Mouse-Setup-1.0.6.run.sig",
                               marker_, false);
    MakeTasks().DownloadProgram();
    EXPECT_EQ(view_.calls, (Calls{"failed T1280"}));
    EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.zip"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(marker_));
}

class FirmwareDownloadTest : public UpdateTasksTest {
  protected:
    void SetUp() override {
        UpdateTasksTest::SetUp();
        // With 106 as the latest version, the tasks ask for firmware-106.zip.
        state_.Update([](UpdateFacts& facts) { facts.latest_firmware_version = "106"; });
    }

    void ServePackage(const std::vector<ZipEntrySpec>& entries) {
        const fs::path zip = dir_.path() / "firmware-106.zip";
        fs::remove(zip);
        // The Python builder sets each entry's name and kind directly, which lets tests serve
        // names with spaces, climbing paths and symlinks.
        ASSERT_TRUE(testing::MakeZipWithPython(zip, entries));
        server_.RouteBody("/fw//mouse//firmware-106.zip", ReadFileBytes(zip));
    }

    // A 100-byte image of one repeated byte, compared byte for byte with what send_firmware
    // received.
    std::string image_ = std::string(100, '\x5A');
};

// The tail after every transfer that started, whether it succeeded or failed: pause 100 ms, end
// the dialog, pause again.
const Calls kDialogEnd = {"pause 100", "end dialog", "pause 100"};

// Appends `tail` to the copied `steps`; for example, With({"a"}, {"b"}) gives {"a", "b"}.
Calls With(Calls steps, const Calls& tail) {
    steps.insert(steps.end(), tail.begin(), tail.end());
    return steps;
}

TEST_F(FirmwareDownloadTest, StepsOfASuccessfulTransfer) {
    ServePackage({{"firmware     -106.bin", image_}});
    MakeTasks().DownloadFirmware();
    // Steps 5, 7 and 10 come from the tasks, 55 and 100 come from the send callback's progress,
    // and then the final step at 100.
    EXPECT_EQ(view_.calls, With({"step T590 5", "step T591 7", "step T591 10", "step T592 55",
                                 "step T592 100", "step T593 100"},
                                kDialogEnd));
    ASSERT_EQ(sent_images_.size(), 1u);
    EXPECT_EQ(std::string(sent_images_[0].begin(), sent_images_[0].end()), image_);
    // Both the unpacked image and the archive are removed after sending.
    EXPECT_FALSE(fs::exists(Temp() / "firmware     -106.bin"));
    EXPECT_FALSE(fs::exists(Temp() / "firmware-106.zip"));
}

TEST_F(FirmwareDownloadTest, ImageNameFollowsTheVariant) {
    struct Case {
        Variant variant;
        const char* image_name;
        bool sent;
    };
    // Variant A looks for the name with the run of spaces, B for the one without; a package
    // holding the other name sends nothing.
    const Case cases[] = {
        {Variant::A, "firmware     -106.bin", true},
        {Variant::B, "firmware-106.bin", true},
        {Variant::A, "firmware-106.bin", false},
        {Variant::B, "firmware     -106.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(VariantName(c.variant)) + " '" + c.image_name + "'");
        // Empties Temp so that a case cannot find an image unpacked by the case before it.
        fs::remove_all(Temp());
        sent_images_.clear();
        ServePackage({{c.image_name, image_}});
        MakeTasks(c.variant).DownloadFirmware();
        EXPECT_EQ(sent_images_.size(), c.sent ? 1u : 0u);
    }
}

// A download that fails shows it on the dialog, which stays for the user to close; a transfer that
// started ends the dialog as before.
TEST_F(FirmwareDownloadTest, FailuresAreShownOrEndTheDialog) {
    struct Case {
        const char* name;
        std::vector<ZipEntrySpec> package;  // empty: nothing served
        bool transfer_ok;
        Calls expected;
    };
    // A failed download stops after step 5, and an empty or oversized image stops after step 7;
    // each shows "failed T1280" and never ends the dialog. A failed transfer logs exactly what a
    // successful one does, including kDialogEnd.
    const Case cases[] = {
        {"download fails", {}, true, {"step T590 5", "failed T1280"}},
        {"empty image",
         {{"firmware     -106.bin", ""}},
         true,
         {"step T590 5", "step T591 7", "failed T1280"}},
        {"image too large for block numbers",
         {{"firmware     -106.bin", std::string(update::kMaxFirmwareImageBytes + 1, 'x')}},
         true,
         {"step T590 5", "step T591 7", "failed T1280"}},
        {"transfer fails",
         {{"firmware     -106.bin", std::string(100, 'x')}},
         false,
         With(
             {"step T590 5", "step T591 7", "step T591 10", "step T592 55", "step T592 100", "step T593 100"},
             kDialogEnd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own per case, so "download fails" gets a 404 for the package.
        HttpTestServer server;
        state_.Update([&](UpdateFacts& facts) { facts.firmware_address = server.Url("/fw"); });
        if (!c.package.empty()) {
            const fs::path zip = dir_.path() / "firmware-106.zip";
            fs::remove(zip);
            ASSERT_TRUE(testing::MakeZipWithPython(zip, c.package));
            server.RouteBody("/fw//mouse//firmware-106.zip", ReadFileBytes(zip));
        }
        view_.calls.clear();
        MakeTasks(Variant::A, c.transfer_ok).DownloadFirmware();
        EXPECT_EQ(view_.calls, c.expected);
        EXPECT_FALSE(fs::exists(Temp() / "firmware-106.zip"));
        // fs::is_empty requires Temp to exist, so every case must leave the folder there and
        // empty.
        EXPECT_TRUE(fs::is_empty(Temp()));
    }
}

// Entries the update does not use (junk, a climbing name, a link) are skipped, never unpacked,
// and do not turn a complete transfer into a failure; the working folder ends empty.
TEST_F(FirmwareDownloadTest, IrrelevantEntriesAreSkippedAndTempIsCleaned) {
    // Five entries, of which four are not the image (junk, the climbing "../x", the symlink and
    // the readme), so four "skipped" messages are expected.
    ServePackage({{"junk.bin", std::string(300000, 'j')},
                  {"../x", "X"},
                  {"link", "/etc/passwd", ZipEntrySpec::Kind::kSymlink},
                  {"firmware     -106.bin", image_},
                  {"notes/readme.txt", "R"}});
    std::vector<std::pair<int, std::string>> log;
    // Captures diagnostics into `log`; the sink is cleared right after the call so that nothing
    // keeps writing to this local once the test ends.
    SetDiagLogSink([&log](int level, const std::string& message) { log.emplace_back(level, message); });
    MakeTasks().DownloadFirmware();
    SetDiagLogSink({});
    EXPECT_EQ(view_.calls, With({"step T590 5", "step T591 7", "step T591 10", "step T592 55",
                                 "step T592 100", "step T593 100"},
                                kDialogEnd));
    ASSERT_EQ(sent_images_.size(), 1u);
    EXPECT_TRUE(fs::is_empty(Temp()));
    int skipped = 0;
    for (const auto& [level, message] : log) {
        // Skipping an entry may be logged, but never at error level.
        EXPECT_NE(level, kLogError) << message;
        if (message.find("skipped") != std::string::npos) ++skipped;
    }
    EXPECT_EQ(skipped, 4);
}

// A server that trickles the version file ends the check as timed out, said on the label.
TEST_F(UpdateTasksTest, TricklingServerTimesTheCheckOut) {
    // The body trickles over 2000 ms against a 200 ms text deadline, so the fetch must give up
    // first.
    testing::HttpRoute trickle;
    trickle.body = "1.0.6";
    trickle.trickle_ms = 2000;
    server_.Route("/tarnwick/version", trickle);
    FetchLimits limits;
    limits.text_deadline = std::chrono::milliseconds(200);
    CurlFetcher fetcher(nullptr, limits);
    // The check is built from the fetcher, view, state and texts only; no firmware or pause
    // callbacks are set.
    UpdateTaskParts parts{.fetcher = fetcher, .view = view_, .state = state_, .texts = FakeText};
    UpdateTasks(std::move(parts)).CheckProgramVersion();
    // A timeout gets its own label and result value and is stored in program_check as kTimedOut.
    EXPECT_EQ(view_.calls, (Calls{"program label T1152", "result 1 3"}));
    EXPECT_EQ(state_.Snapshot().program_check, update::CheckResult::kTimedOut);
}

TEST_F(UpdateTasksTest, CancelledCheckSaysSo) {
    server_.RouteBody("/tarnwick/version", "1.0.6");
    CancelFlag cancel;
    // The flag is cancelled before the fetch starts, so the check ends as cancelled, with its own
    // label and result.
    cancel.Cancel();
    CurlFetcher fetcher(&cancel);
    UpdateTaskParts parts{.fetcher = fetcher, .view = view_, .state = state_, .texts = FakeText};
    UpdateTasks(std::move(parts)).CheckProgramVersion();
    EXPECT_EQ(view_.calls, (Calls{"program label T1153", "result 1 4"}));
}

TEST_F(ProgramDownloadTest, OnlyTheInstallerAndSignatureAreUnpackedAndTempIsCleaned) {
    keys_.WriteSignedInstaller(staging_ / "Mouse-Setup-1.0.6.run", staging_ / "Mouse-Setup-1.0.6.run.sig",
                               marker_, false);
    std::ofstream(staging_ / "junk.bin") << std::string(200000, 'j');
    std::ofstream(staging_ / "Mouse-Setup-1.0.6.run.sig", std::ios::app);
    ServePackage({"Mouse-Setup-1.0.6.run", "Mouse-Setup-1.0.6.run.sig", "junk.bin"});
    MakeTasks().DownloadProgram();
    EXPECT_EQ(view_.calls, (Calls{"end program"}));
    EXPECT_TRUE(testing::WaitForFile(marker_));
    // Only the installer and its signature are unpacked; the junk entry never reaches Temp, and
    // the signature and archive are removed afterwards.
    EXPECT_FALSE(fs::exists(Temp() / "junk.bin"));
    EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.zip"));
    EXPECT_FALSE(fs::exists(Temp() / "Mouse-Setup-1.0.6.run.sig"));
}

}  // namespace
}  // namespace tarnwick

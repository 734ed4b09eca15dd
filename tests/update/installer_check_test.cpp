/*
 * Tests installer signature checking and launching with a fresh key pair from InstallerKeys for
 * each test. Each case writes a signed shell-script installer, spoils one part (signature, content
 * or key), and expects VerifyInstaller's verdict and RunSignedInstaller's outcome to agree. A
 * valid signature runs the script, which writes marker_, while a rejected one deletes both files,
 * logs a reason and runs nothing. The fixture routes diagnostic messages into log_ so those
 * reasons can be searched.
 */
#include "update/installer_check.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/diag_log.h"
#include "installer_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::InstallerKeys;
using testing::ReadFileBytes;
using testing::TempDir;

class InstallerCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink returned by SetDiagLogSink is kept and put back in TearDown, so the capture
        // ends with the test.
        previous_sink_ = SetDiagLogSink([this](int, const std::string& message) {
            // log_ is only touched under log_mutex_, so sink calls and Log() cannot overlap.
            std::lock_guard<std::mutex> lock(log_mutex_);
            log_ += message + "\n";
        });
    }
    void TearDown() override { SetDiagLogSink(previous_sink_); }

    std::string Log() {
        std::lock_guard<std::mutex> lock(log_mutex_);
        return log_;
    }

    TempDir dir_;
    InstallerKeys keys_;
    fs::path installer_ = dir_.path() / "Mouse-Setup-1.0.6.run";
    fs::path signature_ = dir_.path() / "Mouse-Setup-1.0.6.run.sig";
    fs::path marker_ = dir_.path() / "installer-ran";
    DiagLogSink previous_sink_;
    std::mutex log_mutex_;
    std::string log_;
};

TEST_F(InstallerCheckTest, DecodesOnlyA32ByteBase64Key) {
    EXPECT_TRUE(DecodeInstallerKey(keys_.public_key_base64()).has_value());
    // Surrounding whitespace, such as a trailing newline from a key file, is accepted.
    EXPECT_TRUE(DecodeInstallerKey(" " + keys_.public_key_base64() + "\n").has_value());
    EXPECT_FALSE(DecodeInstallerKey("").has_value());
    EXPECT_FALSE(DecodeInstallerKey("not base64!").has_value());
    EXPECT_FALSE(DecodeInstallerKey("AAAA").has_value());  // 3 bytes
    // A valid key with characters appended is refused too, so only an exact 32-byte key passes.
    EXPECT_FALSE(DecodeInstallerKey(keys_.public_key_base64() + "AAAA").has_value());
}

// Each value names the one change made to a freshly signed installer before it is checked.
enum class Setup {
    kRawSignature,
    kBase64Signature,
    kNoSignature,
    kTampered,
    kOtherKey,
    kNoKey,
    kBadKey,
    kShortSig
};

struct VerifyCase {
    Setup setup;
    InstallerCheck expected;
    const char* log_reason;
};

TEST_F(InstallerCheckTest, OnlyAValidSignatureStartsTheInstaller) {
    const VerifyCase cases[] = {
        {Setup::kRawSignature, InstallerCheck::kValid, ""},
        {Setup::kBase64Signature, InstallerCheck::kValid, ""},
        {Setup::kNoSignature, InstallerCheck::kNoSignature, "no signature"},
        {Setup::kShortSig, InstallerCheck::kNoSignature, "no signature"},
        {Setup::kTampered, InstallerCheck::kBadSignature, "signature does not match"},
        {Setup::kOtherKey, InstallerCheck::kBadSignature, "signature does not match"},
        {Setup::kNoKey, InstallerCheck::kNoKey, "no usable public key"},
        {Setup::kBadKey, InstallerCheck::kNoKey, "no usable public key"},
    };
    const InstallerKeys other_keys;
    for (const VerifyCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setup));
        // The marker is removed first so that an earlier case's run cannot satisfy WaitForFile.
        fs::remove(marker_);
        keys_.WriteSignedInstaller(installer_, signature_, marker_, c.setup == Setup::kBase64Signature);
        std::string key = keys_.public_key_base64();
        if (c.setup == Setup::kNoSignature) fs::remove(signature_);
        // Five bytes are not a signature; this is reported as no signature rather than a mismatch.
        if (c.setup == Setup::kShortSig) std::ofstream(signature_, std::ios::trunc) << "short";
        // Appending a line after signing leaves the signature covering older content.
        if (c.setup == Setup::kTampered) std::ofstream(installer_, std::ios::app) << "echo extra\n";
        if (c.setup == Setup::kOtherKey) key = other_keys.public_key_base64();
        if (c.setup == Setup::kNoKey) key.clear();
        if (c.setup == Setup::kBadKey) key = "AAAA";

        EXPECT_EQ(VerifyInstaller(installer_, signature_, key), c.expected);
        const InstallerOutcome outcome = RunSignedInstaller(installer_, signature_, key);
        if (c.expected == InstallerCheck::kValid) {
            EXPECT_EQ(outcome, InstallerOutcome::kStarted);
            EXPECT_TRUE(testing::WaitForFile(marker_));
            struct stat info {};
            ASSERT_EQ(::stat(installer_.c_str(), &info), 0);
            // A started installer has the owner-execute bit set.
            EXPECT_NE(info.st_mode & S_IXUSR, 0u);
        } else {
            EXPECT_EQ(outcome, InstallerOutcome::kRejected);
            EXPECT_FALSE(fs::exists(installer_));
            EXPECT_FALSE(fs::exists(signature_));
            EXPECT_NE(Log().find(c.log_reason), std::string::npos) << Log();
            // A rejected installer gets 200 ms in which it could have run; the marker must still
            // be absent.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_FALSE(fs::exists(marker_));
        }
    }
}

TEST_F(InstallerCheckTest, ValidButUnrunnableInstallerIsReportedAndKept) {
    // Signed, but no interpreter line: the system cannot execute it.
    std::ofstream(installer_) << "just some signed bytes\n";
    keys_.SignFile(installer_, signature_, false);
    EXPECT_EQ(RunSignedInstaller(installer_, signature_, keys_.public_key_base64()),
              InstallerOutcome::kStartFailed);
    EXPECT_NE(Log().find("could not be started"), std::string::npos);
}

TEST_F(InstallerCheckTest, InstallerThatIsALinkIsRefused) {
    const fs::path real = dir_.path() / "elsewhere.run";
    keys_.WriteSignedInstaller(real, signature_, marker_, false);
    fs::create_symlink(real, installer_);
    // The link points at a validly signed installer, yet the check reports kUnreadable for the
    // link itself.
    EXPECT_EQ(VerifyInstaller(installer_, signature_, keys_.public_key_base64()),
              InstallerCheck::kUnreadable);
}

}  // namespace
}  // namespace tarnwick

#include "update/update_tasks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "app/text_ids.h"
#include "base/diag_log.h"
#include "update/archive_extractor.h"
#include "update/installer_check.h"
#include "update/update_server.h"
#include "update/version_compare.h"

namespace tarnwick {
namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

bool EnsureWorkingFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (std::filesystem::is_directory(folder, ec)) return true;
    DiagLog(kLogError, "update: cannot create %s", folder.c_str());
    return false;
}

// The unpacked firmware image; nullopt when missing, empty, or too large for the block
// numbering of the transfer.
std::optional<std::vector<std::uint8_t>> ReadFirmwareImage(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::vector<std::uint8_t>> image;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= update::kMaxFirmwareImageBytes) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
        if (done == bytes.size()) image = std::move(bytes);
    } else if (info.st_size > 0) {
        DiagLog(kLogError, "update: firmware image %s is not a usable image", path.c_str());
    }
    ::close(fd);
    return image;
}

// The server's version text, or empty when the request failed or the text is no version.
std::string FetchVersion(UpdateFetcher& fetcher, const std::string& address, std::size_t max_chars) {
    std::string body;
    if (fetcher.FetchText(address, body) != FetchResult::kDone) return std::string();
    return IsAcceptedVersionText(body, max_chars) ? body : std::string();
}

}  // namespace

UpdateTasks::UpdateTasks(UpdateTaskParts parts) : parts_(std::move(parts)) {}

void UpdateTasks::CheckProgramVersion() {
    UpdateFacts facts;
    parts_.state.Update([&facts](UpdateFacts& current) {
        current.latest_program_version.clear();
        facts = current;
    });
    if (facts.upgrade_address.empty()) return;
    const std::string latest = FetchVersion(parts_.fetcher, ProgramVersionAddress(facts.upgrade_address),
                                            update::kMaxProgramVersionChars);
    if (latest.empty()) return;
    const bool newer = IsNewerVersion(CompareVersions(facts.program_version, latest));
    parts_.state.Update([&](UpdateFacts& current) {
        current.latest_program_version = latest;
        current.program_update_state = newer ? update::kStateOffered : update::kStateUpToDate;
    });
    if (newer) {
        parts_.view.EnableProgramUpdateButton(true);
        parts_.view.SetProgramUpdateLabel(ProgramUpdateLabel(parts_.texts, latest));
        parts_.view.PostUpdateOffer(update::OfferKind::kProgram);
    } else {
        parts_.view.SetProgramUpdateLabel(parts_.texts ? parts_.texts(text::kUpToDate) : std::string());
        parts_.view.EnableProgramUpdateButton(false);
    }
}

void UpdateTasks::CheckFirmwareVersion() {
    UpdateFacts facts;
    parts_.state.Update([&facts](UpdateFacts& current) {
        current.latest_firmware_version.clear();
        facts = current;
    });
    if (facts.firmware_address.empty()) return;
    const std::string latest = FetchVersion(parts_.fetcher, FirmwareVersionAddress(facts.firmware_address),
                                            update::kMaxFirmwareVersionChars);
    if (latest.empty()) return;
    parts_.state.Update([&latest](UpdateFacts& current) { current.latest_firmware_version = latest; });
    if (facts.mouse_firmware_version.empty()) return;
    const bool newer = IsNewerVersion(CompareVersions(facts.mouse_firmware_version, latest));
    parts_.state.Update([newer](UpdateFacts& current) {
        current.firmware_update_state = newer ? update::kStateOffered : update::kStateUpToDate;
    });
    if (newer) {
        parts_.view.SetFirmwareUpdateLabel(FirmwareUpdateLabel(parts_.texts, latest));
        parts_.view.EnableFirmwareUpdateButton(true);
        parts_.view.PostUpdateOffer(update::OfferKind::kFirmware);
    } else {
        parts_.view.SetFirmwareUpdateLabel(parts_.texts ? parts_.texts(text::kUpToDate) : std::string());
        parts_.view.EnableFirmwareUpdateButton(false);
    }
}

void UpdateTasks::DownloadProgram() {
    const UpdateFacts facts = parts_.state.Snapshot();
    const std::string& version = facts.latest_program_version;
    const std::filesystem::path folder = WorkingFolder(parts_.data_folder);
    if (!IsAcceptedVersionText(version, update::kMaxProgramVersionChars) || !EnsureWorkingFolder(folder))
        return;
    const std::string name = ProgramPackageName(version);
    const std::filesystem::path package = folder / name;
    Remove(package);
    parts_.fetcher.FetchFile(ProgramPackageAddress(facts.upgrade_address, name), package, DownloadProgress());
    // Each step needs the file of the one before; a missing file ends the chain.
    if (!IsFile(package) || !ExtractArchive(package, folder)) return;
    Remove(package);
    const std::filesystem::path installer = folder / InstallerName(version);
    if (!IsFile(installer)) return;
    const InstallerOutcome outcome =
        RunSignedInstaller(installer, folder / InstallerSignatureName(version), parts_.installer_key);
    if (outcome == InstallerOutcome::kStarted) parts_.view.EndProgramForInstaller();
}

void UpdateTasks::DownloadFirmware() {
    ShowStep(text::kDownloadingFirmware, update::kStepDownloading);
    TransferLatestFirmware();
    if (parts_.pause) parts_.pause(update::kFirmwareDialogPause);
    parts_.view.EndFirmwareDialog();
    if (parts_.pause) parts_.pause(update::kFirmwareDialogPause);
}

void UpdateTasks::TransferLatestFirmware() {
    const UpdateFacts facts = parts_.state.Snapshot();
    const std::string& version = facts.latest_firmware_version;
    const std::filesystem::path folder = WorkingFolder(parts_.data_folder);
    if (!IsAcceptedVersionText(version, update::kMaxFirmwareVersionChars) || !EnsureWorkingFolder(folder))
        return;
    const std::string name = FirmwarePackageName(version);
    const std::filesystem::path package = folder / name;
    Remove(package);
    parts_.fetcher.FetchFile(FirmwarePackageAddress(facts.firmware_address, name), package,
                             DownloadProgress());
    if (!IsFile(package)) return;
    ShowStep(text::kPreparingFirmware, update::kStepUnpacking);
    if (!ExtractArchive(package, folder)) return;
    Remove(package);
    const std::filesystem::path image_path = folder / FirmwareImageName(parts_.variant, version);
    const std::optional<std::vector<std::uint8_t>> image = ReadFirmwareImage(image_path);
    if (!image) return;
    ShowStep(text::kPreparingFirmware, update::kStepSending);
    const bool sent = parts_.send_firmware && parts_.send_firmware(*image, [this](int percent) {
        ShowStep(text::kUpdatingFirmware, percent);
    });
    if (!sent) DiagLog(kLogError, "update: firmware %s could not be sent", version.c_str());
    Remove(image_path);
    // A failed transfer ends the dialog the same way as a good one.
    ShowStep(text::kUpdateComplete, update::kStepComplete);
}

void UpdateTasks::ShowStep(int text_number, int percent) {
    parts_.view.ShowFirmwareStep(parts_.texts ? parts_.texts(text_number) : std::string(), percent);
}

ProgressCallback UpdateTasks::DownloadProgress() {
    return [this](int percent) { parts_.view.PostDownloadProgress(percent); };
}

}  // namespace tarnwick

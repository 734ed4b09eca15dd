/*
 * Runs the worker's update tasks: the program and firmware version checks, and the downloads that
 * either start a signed installer or send a firmware image to the mouse. Each task reads the
 * shared facts from UpdateState, talks to the server through the fetcher, writes results back
 * under the state's lock and reports to the view. The window thread later reads the same facts to
 * word its offers. Package tasks download into the working folder and extract only the wanted
 * names; a PackageFiles object removes whatever is left when the task returns.
 */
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

// create_directories reports false for a folder that already exists, so success is judged by
// is_directory afterwards.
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
    // A regular file of 1 to 1,048,576 bytes (65536 blocks of 16) is read whole. A larger or
    // non-regular file with a size is logged; an empty file or a short read gives nullopt without
    // a log line.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= update::kMaxFirmwareImageBytes) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR) continue;
            // End of file before the size from fstat, or a read error, stops the loop; the size
            // test below then rejects the partial image.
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

// kFailed, kNoConnection and any other value all become kCouldNotCheck.
update::CheckResult CheckResultOf(FetchResult fetched) {
    switch (fetched) {
        case FetchResult::kTimedOut:
            return update::CheckResult::kTimedOut;
        case FetchResult::kCancelled:
            return update::CheckResult::kCancelled;
        default:
            return update::CheckResult::kCouldNotCheck;
    }
}

// The files a package task may leave in the working folder; removed when the task ends.
class PackageFiles {
  public:
    explicit PackageFiles(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}
    // Removes every file still listed on each return path of the task, whether it failed, was
    // cancelled or succeeded.
    ~PackageFiles() {
        for (const std::filesystem::path& file : files_) Remove(file);
    }
    PackageFiles(const PackageFiles&) = delete;
    PackageFiles& operator=(const PackageFiles&) = delete;
    // A file that must stay (the installer that now runs).
    void Keep(const std::filesystem::path& file) { std::erase(files_, file); }

  private:
    std::vector<std::filesystem::path> files_;
};

void LogDownloadEnd(FetchResult fetched, const std::string& name) {
    if (fetched != FetchResult::kDone)
        DiagLog(kLogError, "update: %s was not downloaded (%d)", name.c_str(), static_cast<int>(fetched));
}

}  // namespace

UpdateTasks::UpdateTasks(UpdateTaskParts parts) : parts_(std::move(parts)) {}

// Returns kSame only to mean that a usable version text arrived; the callers compare it and then
// report kNewer or kSame themselves.
update::CheckResult UpdateTasks::FetchLatest(const std::string& address, std::size_t max_chars,
                                             std::string& latest) {
    std::string body;
    const FetchResult fetched = parts_.fetcher.FetchText(address, body);
    if (fetched != FetchResult::kDone) return CheckResultOf(fetched);
    latest = CleanVersionText(body, max_chars);
    // An answer that is no version is not a statement about the newest one.
    return latest.empty() ? update::CheckResult::kCouldNotCheck : update::CheckResult::kSame;
}

void UpdateTasks::FinishCheck(update::OfferKind kind, update::CheckResult result) {
    parts_.state.Update([kind, result](UpdateFacts& current) {
        (kind == update::OfferKind::kProgram ? current.program_check : current.firmware_check) = result;
    });
    parts_.view.ShowCheckResult(kind, result);
}

void UpdateTasks::CheckProgramVersion() {
    UpdateFacts facts;
    // Clearing the old latest version and taking the snapshot happen under one lock, so no reader
    // sees a stale latest version once the check has begun.
    parts_.state.Update([&facts](UpdateFacts& current) {
        current.latest_program_version.clear();
        facts = current;
    });
    std::string latest;
    update::CheckResult result = update::CheckResult::kCouldNotCheck;
    // With no configured address, no request is made and the result stays kCouldNotCheck.
    if (!facts.upgrade_address.empty()) {
        result = FetchLatest(ProgramVersionAddress(facts.upgrade_address), update::kMaxProgramVersionChars,
                             latest);
    }
    if (result != update::CheckResult::kSame) {
        // The label must never keep saying the program is up to date when nobody could tell.
        parts_.view.SetProgramUpdateLabel(ProgramStatusLabel(parts_.texts, result, latest));
        FinishCheck(update::OfferKind::kProgram, result);
        return;
    }
    const bool newer = IsNewerVersion(CompareVersions(facts.program_version, latest));
    // The latest version and the state are written before the offer is posted, since the window
    // words its offer from these facts.
    parts_.state.Update([&](UpdateFacts& current) {
        current.latest_program_version = latest;
        current.program_update_state = newer ? update::kStateOffered : update::kStateUpToDate;
    });
    FinishCheck(update::OfferKind::kProgram,
                newer ? update::CheckResult::kNewer : update::CheckResult::kSame);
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
    std::string latest;
    update::CheckResult result = update::CheckResult::kCouldNotCheck;
    if (!facts.firmware_address.empty()) {
        result = FetchLatest(FirmwareVersionAddress(facts.firmware_address), update::kMaxFirmwareVersionChars,
                             latest);
    }
    // Firmware failures leave the labels as they are; only the check result reports them.
    if (result != update::CheckResult::kSame) {
        FinishCheck(update::OfferKind::kFirmware, result);
        return;
    }
    // The latest version is stored even when the mouse's own version is unknown.
    parts_.state.Update([&latest](UpdateFacts& current) { current.latest_firmware_version = latest; });
    // Without the mouse's own version there is nothing to compare with.
    if (facts.mouse_firmware_version.empty()) {
        FinishCheck(update::OfferKind::kFirmware, update::CheckResult::kCouldNotCheck);
        return;
    }
    const bool newer = IsNewerVersion(CompareVersions(facts.mouse_firmware_version, latest));
    parts_.state.Update([newer](UpdateFacts& current) {
        current.firmware_update_state = newer ? update::kStateOffered : update::kStateUpToDate;
    });
    FinishCheck(update::OfferKind::kFirmware,
                newer ? update::CheckResult::kNewer : update::CheckResult::kSame);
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
    // An unaccepted version, or a folder that cannot be made, ends the task without a failure text
    // on the dialog.
    if (!IsAcceptedVersionText(version, update::kMaxProgramVersionChars) || !EnsureWorkingFolder(folder))
        return;
    const std::string name = ProgramPackageName(version);
    const std::filesystem::path package = folder / name;
    const std::filesystem::path installer = folder / InstallerName(version);
    const std::filesystem::path signature = folder / InstallerSignatureName(version);
    // From here on, every return removes the package, the installer and the signature unless one
    // of them is kept.
    PackageFiles files({package, installer, signature});
    // Starting with no package file means IsFile below proves that this download produced it.
    Remove(package);
    const FetchResult fetched = parts_.fetcher.FetchFile(ProgramPackageAddress(facts.upgrade_address, name),
                                                         package, DownloadProgress());
    LogDownloadEnd(fetched, name);
    if (fetched != FetchResult::kDone) {
        // A closed dialog asked for the end; anything else is a failure the dialog shows.
        if (fetched != FetchResult::kCancelled)
            DownloadFailed(fetched == FetchResult::kTimedOut ? text::kDownloadTimedOut
                                                             : text::kDownloadFailed);
        return;
    }
    ExtractLimits limits;
    // Only these two names are extracted: the installer up to kMaxPackageBytes (512 MiB) and the
    // signature up to kMaxSignatureBytes (4096 bytes).
    limits.wanted = {{installer.filename().string(), update::kMaxPackageBytes},
                     {signature.filename().string(), update::kMaxSignatureBytes}};
    // Each step needs the file of the one before; a missing file ends the chain.
    if (!IsFile(package) || !ExtractArchive(package, folder, limits) || !IsFile(installer)) {
        DownloadFailed(text::kDownloadFailed);
        return;
    }
    Remove(package);
    // A missing signature is left to RunSignedInstaller, which rejects it as kNoSignature and
    // deletes the installer.
    const InstallerOutcome outcome = RunSignedInstaller(installer, signature, parts_.installer_key);
    if (outcome == InstallerOutcome::kStarted) {
        // Only the running installer is kept; the signature is still removed when `files` goes out
        // of scope.
        files.Keep(installer);
        parts_.view.EndProgramForInstaller();
        return;
    }
    // A rejected installer and one that could not start both end with the generic failure text;
    // `files` then removes what remains.
    DownloadFailed(text::kDownloadFailed);
}

void UpdateTasks::DownloadFirmware() {
    ShowStep(text::kDownloadingFirmware, update::kStepDownloading);
    if (!TransferLatestFirmware()) return;  // the dialog shows the failure and stays to be closed
    // The pauses bracket the end of the dialog only when a pause function was given.
    if (parts_.pause) parts_.pause(update::kFirmwareDialogPause);
    parts_.view.EndFirmwareDialog();
    if (parts_.pause) parts_.pause(update::kFirmwareDialogPause);
}

// False when it ended before the transfer (the failure is on the dialog); true once the image
// went to the mouse, however that went: a started transfer is never called off.
bool UpdateTasks::TransferLatestFirmware() {
    const UpdateFacts facts = parts_.state.Snapshot();
    const std::string& version = facts.latest_firmware_version;
    const std::filesystem::path folder = WorkingFolder(parts_.data_folder);
    if (!IsAcceptedVersionText(version, update::kMaxFirmwareVersionChars) || !EnsureWorkingFolder(folder)) {
        DownloadFailed(text::kDownloadFailed);
        return false;
    }
    const std::string name = FirmwarePackageName(version);
    const std::filesystem::path package = folder / name;
    const std::filesystem::path image_path = folder / FirmwareImageName(parts_.variant, version);
    PackageFiles files({package, image_path});
    Remove(package);
    const FetchResult fetched = parts_.fetcher.FetchFile(FirmwarePackageAddress(facts.firmware_address, name),
                                                         package, DownloadProgress());
    LogDownloadEnd(fetched, name);
    // A kDone that left no package file counts as a failure too.
    if (fetched != FetchResult::kDone || !IsFile(package)) {
        if (fetched != FetchResult::kCancelled)
            DownloadFailed(fetched == FetchResult::kTimedOut ? text::kDownloadTimedOut
                                                             : text::kDownloadFailed);
        return false;
    }
    ShowStep(text::kPreparingFirmware, update::kStepUnpacking);
    ExtractLimits limits;
    limits.wanted = {{image_path.filename().string(), update::kMaxFirmwareImageBytes}};
    // The extraction result is not tested: a missing or unusable image is caught by
    // ReadFirmwareImage below.
    ExtractArchive(package, folder, limits);
    Remove(package);
    const std::optional<std::vector<std::uint8_t>> image = ReadFirmwareImage(image_path);
    if (!image) {
        DownloadFailed(text::kDownloadFailed);
        return false;
    }
    ShowStep(text::kPreparingFirmware, update::kStepSending);
    // With no send function the transfer counts as failed; either way the dialog moves on.
    // Transfer progress reaches the dialog together with the updating text.
    const bool sent = parts_.send_firmware && parts_.send_firmware(*image, [this](int percent) {
        ShowStep(text::kUpdatingFirmware, percent);
    });
    if (!sent) DiagLog(kLogError, "update: firmware %s could not be sent", version.c_str());
    // A failed transfer ends the dialog the same way as a good one.
    ShowStep(text::kUpdateComplete, update::kStepComplete);
    return true;
}

void UpdateTasks::DownloadFailed(int text_number) {
    // Without a text lookup the dialog gets an empty text.
    parts_.view.ShowDownloadFailed(parts_.texts ? parts_.texts(text_number) : std::string());
}

void UpdateTasks::ShowStep(int text_number, int percent) {
    parts_.view.ShowFirmwareStep(parts_.texts ? parts_.texts(text_number) : std::string(), percent);
}

ProgressCallback UpdateTasks::DownloadProgress() {
    // The callback holds `this`, so it must not be used after this object is gone.
    return [this](int percent) { parts_.view.PostDownloadProgress(percent); };
}

}  // namespace tarnwick

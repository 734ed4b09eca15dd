// The device worker's update tasks as one class with injected parts, so that the worker
// only dispatches: 23 program version check, 24 firmware version check, 26 program
// download and installation, 27 firmware download and transfer. The four methods match the
// worker's UpdateTaskHandler one to one.
// Thread rules: every task runs on the device worker and blocks it while the network
// works; the UpdateView calls are made on that thread (the window hands them over).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/variant.h"
#include "update/update_fetcher.h"
#include "update/update_state.h"
#include "update/update_texts.h"
#include "update/update_view.h"

namespace tarnwick {

// Opens the active mouse's firmware channel and sends the image, reporting the transfer's
// own progress in percent; false when nothing could be sent.
using FirmwareSender = std::function<bool(std::span<const std::uint8_t> image,
                                          const std::function<void(int percent)>& progress)>;
// The worker's pause (the program sleeps; tests record).
using UpdatePause = std::function<void(std::chrono::milliseconds)>;

struct UpdateTaskParts {
    UpdateFetcher& fetcher;
    UpdateView& view;
    UpdateState& state;
    TextLookup texts;
    FirmwareSender send_firmware{};
    UpdatePause pause{};
    std::filesystem::path data_folder{};  // the per-user data folder; packages go to its "temp"
    std::string installer_key{};          // base64 Ed25519 key (`pubkey` of `upgrade`)
    Variant variant = Variant::A;
};

class UpdateTasks {
  public:
    explicit UpdateTasks(UpdateTaskParts parts);

    // Each check ends with exactly one result, kept in the facts and shown through
    // UpdateView::ShowCheckResult; a failed program check says so on the status label.
    void CheckProgramVersion();   // 23
    void CheckFirmwareVersion();  // 24
    // Both unpack only what they use and leave none of the package's files in "temp" when they
    // end, however they end (a started installer is left to run).
    void DownloadProgram();   // 26; ends the program through the view once the installer runs
    void DownloadFirmware();  // 27, with the pauses around the end of the firmware dialog

  private:
    update::CheckResult FetchLatest(const std::string& address, std::size_t max_chars, std::string& latest);
    void FinishCheck(update::OfferKind kind, update::CheckResult result);
    bool TransferLatestFirmware();
    void ShowStep(int text_number, int percent);
    void DownloadFailed(int text_number);
    ProgressCallback DownloadProgress();

    UpdateTaskParts parts_;
};

}  // namespace tarnwick

/*
 * Wires UpdateTasks to the device manager, the catalogue and the model description. The
 * constructor builds the task parts, including a transfer callback that records its result in
 * last_transfer_. Each task method clears the cancel flag, refreshes the facts from their sources
 * and only then runs the task. SendFirmwareToCurrentDevice reports success only when the transfer
 * started, sent all data and ended.
 */
#include "device/worker/worker_updates.h"

#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "device/firmware_transfer.h"
#include "device/hid_device_manager.h"
#include "update/curl_fetcher.h"

namespace tarnwick {

bool SendFirmwareToCurrentDevice(HidDeviceManager& manager, std::span<const std::uint8_t> image,
                                 const std::function<void(int percent)>& progress) {
    const std::optional<VidPid> identity = manager.CurrentVidPid();
    // No identity, or an update interface that will not open, returns false before any report is
    // sent.
    if (!identity || !manager.OpenUpdateInterface(identity->vendor_id, identity->product_id)) return false;
    const FirmwareTransferResult result = TransferFirmware(manager, image, progress);
    return result.started && result.data_complete && result.ended;
}

WorkerUpdates::WorkerUpdates(HidDeviceManager& manager, UpdateSources sources, UpdateView& view,
                             TextLookup texts, std::filesystem::path data_folder, Variant variant,
                             UpdatePause pause, std::unique_ptr<UpdateFetcher> fetcher)
    : manager_(manager),
      sources_(std::move(sources)),
      fetcher_(fetcher ? std::move(fetcher) : std::make_unique<CurlFetcher>(&cancel_)) {
    UpdateTaskParts parts{
        *fetcher_,
        view,
        state_,
        std::move(texts),
        [this](std::span<const std::uint8_t> image, const std::function<void(int)>& progress) {
            // last_transfer_ holds a value only once a task has reached the transfer, and the same
            // result goes back to the task.
            last_transfer_ = SendFirmwareToCurrentDevice(manager_, image, progress);
            return *last_transfer_;
        },
        std::move(pause),
        std::move(data_folder),
        sources_.catalog.software().upgrade_pubkey,
        variant};
    tasks_ = std::make_unique<UpdateTasks>(std::move(parts));
}

WorkerUpdates::~WorkerUpdates() = default;

void WorkerUpdates::SyncFacts() {
    const SoftwareInfo& software = sources_.catalog.software();
    const std::string firmware_address = sources_.description.firmware_url();
    // An unset source leaves the mouse firmware version empty.
    const std::string mouse_firmware = sources_.mouse_firmware ? sources_.mouse_firmware() : std::string();
    state_.Update([&](UpdateFacts& facts) {
        facts.upgrade_address = software.upgrade;
        facts.program_version = software.version;
        facts.firmware_address = firmware_address;
        facts.mouse_firmware_version = mouse_firmware;
    });
}

void WorkerUpdates::CheckProgramVersion() {
    cancel_.Reset();  // a dialog closed after the last task must not stop this one
    SyncFacts();
    tasks_->CheckProgramVersion();
}

void WorkerUpdates::CheckFirmwareVersion() {
    cancel_.Reset();  // a dialog closed after the last task must not stop this one
    SyncFacts();
    tasks_->CheckFirmwareVersion();
}

void WorkerUpdates::DownloadProgram() {
    cancel_.Reset();  // a dialog closed after the last task must not stop this one
    SyncFacts();
    tasks_->DownloadProgram();
}

void WorkerUpdates::DownloadFirmware() {
    cancel_.Reset();  // a dialog closed after the last task must not stop this one
    SyncFacts();
    // Cleared so that last_transfer_ stays empty unless this download actually reaches the
    // transfer.
    last_transfer_.reset();
    tasks_->DownloadFirmware();
}

}  // namespace tarnwick

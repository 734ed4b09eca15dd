// The worker's update tasks (23 program check, 24 firmware check, 26 program download,
// 27 firmware download and transfer) wired to the real parts: libcurl, the update facts from
// config.xml, the model description and the last state read, and the firmware sent through
// the device manager's update interface. Every front end installs one of these in its
// WorkerParts::updates, after the catalogue is loaded (the installer key is taken then).
// Thread rules: the tasks run on the device worker; cancel_flag() may be set from any thread:
// Cancel() when a download dialog closes (the running check or download ends at once; every
// task starts with the flag cleared), Close() when the program ends (no request runs again).
// Neither reaches a firmware transfer that has started.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/variant.h"
#include "device/worker/update_task_handler.h"
#include "update/update_fetcher.h"
#include "update/update_state.h"
#include "update/update_tasks.h"

namespace tarnwick {

class DeviceCatalog;
class DeviceDescription;
class HidDeviceManager;

// Opens the firmware interface of the device commands go to and sends `image` through it;
// true when every report was delivered.
bool SendFirmwareToCurrentDevice(HidDeviceManager& manager, std::span<const std::uint8_t> image,
                                 const std::function<void(int percent)>& progress);

struct UpdateSources {
    const DeviceCatalog& catalog;
    const DeviceDescription& description;
    // The mouse firmware version of the last state read ("%X%02X"); read on the worker.
    std::function<std::string()> mouse_firmware;
};

class WorkerUpdates final : public UpdateTaskHandler {
  public:
    // `fetcher` null: libcurl, cancelled through cancel_flag().
    WorkerUpdates(HidDeviceManager& manager, UpdateSources sources, UpdateView& view, TextLookup texts,
                  std::filesystem::path data_folder, Variant variant, UpdatePause pause,
                  std::unique_ptr<UpdateFetcher> fetcher = nullptr);
    ~WorkerUpdates() override;

    void CheckProgramVersion() override;
    void CheckFirmwareVersion() override;
    void DownloadProgram() override;
    void DownloadFirmware() override;

    // The facts after the last task (offers are worded from these on the window thread).
    UpdateFacts Facts() const { return state_.Snapshot(); }
    // Takes the addresses and versions from their sources now; every task does this first,
    // since they change between tasks (another model, another read).
    void SyncFacts();
    CancelFlag& cancel_flag() { return cancel_; }
    // Whether the last task 27 reached the transfer, and whether every report was delivered.
    std::optional<bool> last_transfer() const { return last_transfer_; }

  private:
    HidDeviceManager& manager_;
    UpdateSources sources_;
    CancelFlag cancel_;
    std::unique_ptr<UpdateFetcher> fetcher_;
    UpdateState state_;
    std::unique_ptr<UpdateTasks> tasks_;
    std::optional<bool> last_transfer_;
};

}  // namespace tarnwick

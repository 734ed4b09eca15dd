// CliUpdateHandler: the worker's update tasks (23, 24, 26, 27) carried out by the update
// library, wired the way the main window wires them: libcurl, the update facts from config.xml
// and the model description, and the firmware sent through the device manager's update
// interface. Also sends a local image for `firmware flash`.
//
// Thread rules: used on the tool's thread only (the worker runs there).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/worker/update_task_handler.h"
#include "update/update_state.h"

namespace tarnwick {
class UpdateTasks;
class UpdateFetcher;
}  // namespace tarnwick

namespace tarnwick::cli {

class Session;

class CliUpdateHandler final : public UpdateTaskHandler {
  public:
    explicit CliUpdateHandler(Session& session);
    ~CliUpdateHandler() override;

    void CheckProgramVersion() override;
    void CheckFirmwareVersion() override;
    void DownloadProgram() override;
    void DownloadFirmware() override;

    // The facts after the last task.
    UpdateFacts Facts() const { return state_.Snapshot(); }
    // Sends `image` through the active device's update interface, reporting percent.
    bool SendFirmware(std::span<const std::uint8_t> image, const std::function<void(int)>& progress);
    // Whether DownloadFirmware reached the transfer, and how that went.
    std::optional<bool> last_transfer() const { return last_transfer_; }

  private:
    Session& session_;
    UpdateState state_;
    std::unique_ptr<UpdateFetcher> fetcher_;
    std::unique_ptr<UpdateTasks> tasks_;
    std::optional<bool> last_transfer_;
};

}  // namespace tarnwick::cli

// The update library's tasks as the worker's UpdateTaskHandler, for the front ends to install.
// Thread rules: as UpdateTaskHandler (device worker only).
#pragma once

#include "device/worker/update_task_handler.h"

namespace tarnwick {

class UpdateTasks;

class UpdateTaskAdapter final : public UpdateTaskHandler {
  public:
    explicit UpdateTaskAdapter(UpdateTasks& tasks) : tasks_(tasks) {}
    void CheckProgramVersion() override;
    void CheckFirmwareVersion() override;
    void DownloadProgram() override;
    void DownloadFirmware() override;

  private:
    UpdateTasks& tasks_;
};

}  // namespace tarnwick

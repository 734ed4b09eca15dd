// The update work the device worker hands on (tasks 23, 24, 26, 27). The update library's
// tasks fill it in; until a front end installs them the null handler does nothing.
// Thread rules: called on the device worker only; each call may block it while it works.
#pragma once

namespace tarnwick {

class UpdateTaskHandler {
  public:
    virtual ~UpdateTaskHandler() = default;
    virtual void CheckProgramVersion() = 0;   // task 23
    virtual void CheckFirmwareVersion() = 0;  // task 24, also after each successful first read
    virtual void DownloadProgram() = 0;       // task 26
    virtual void DownloadFirmware() = 0;      // task 27, with its pauses and dialog end
};

class NullUpdateTaskHandler final : public UpdateTaskHandler {
  public:
    void CheckProgramVersion() override {}
    void CheckFirmwareVersion() override {}
    void DownloadProgram() override {}
    void DownloadFirmware() override {}
};

}  // namespace tarnwick

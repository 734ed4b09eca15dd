// CliView: the DeviceView of the command-line tool. It keeps what the engine last showed (the
// profile title, versions, status label, update labels and offers, a macro that was too long)
// for the commands to print, shows firmware and download progress on standard error, and with
// --verbose writes every call to standard error as well.
//
// Thread rules: the tool runs the worker on its own thread, so calls come from that thread; a
// lock still guards the fields because the update tasks may report from a download callback.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/worker/device_view.h"

namespace tarnwick::cli {

struct ShownState {
    std::string profile_title;
    std::string status_label;
    VersionDisplay versions;
    bool versions_shown = false;
    std::string firmware_label;
    std::string program_label;
    std::vector<int> offers;  // update::OfferKind values, in order
    bool firmware_dialog_ended = false;
    bool installer_started = false;
    int last_firmware_percent = -1;
    std::optional<std::pair<int, int>> macro_too_long;  // button, entries
};

class CliView final : public DeviceView {
  public:
    explicit CliView(bool verbose) : verbose_(verbose) {}

    ShownState Shown() const;
    void ClearUpdateState();

    void RefreshPage(DevicePage page) override;
    void DescriptionLoaded(const DescriptionLoad& found) override;
    void SetProfileTitle(const std::string& name) override;
    void ShowBattery(int first, int second) override;
    void ShowDeviceListBattery(int device_type, int first, int second) override;
    void SetStatusLabel(const std::string& text) override;
    void SetAllDeviceState(int state) override;
    void SetDeviceState(int device_type, int mode, int online_state) override;
    void SetDeviceVersion(int device_type, int release_number) override;
    void SetSelectDevice(int device_type) override;
    void ShowNoDevice() override;
    void ShowNoAccess(const std::vector<RefusedInterface>& refused) override;
    void ShowDeviceList() override;
    void ShowDeviceViews() override;
    void CloseTransientWindows() override;
    void StopMacroRecording() override;
    void SetDpiLimits(const SensorLimits& limits) override;
    void SetHighestRateIndex(int index) override;
    void SelectStageCount(int count) override;
    void SelectStage(int stage, int dpi) override;
    void ShowDpiStages(const DpiStageDisplay& stages) override;
    void ShowDpiTip(int dpi) override;
    void SelectReportRate(int rate_code) override;
    void ShowVersions(const VersionDisplay& versions) override;
    void MacroTooLong(int button_index, int entries) override;

    void SetProgramUpdateLabel(const std::string& text) override;
    void EnableProgramUpdateButton(bool enabled) override;
    void SetFirmwareUpdateLabel(const std::string& text) override;
    void EnableFirmwareUpdateButton(bool enabled) override;
    void PostUpdateOffer(update::OfferKind kind) override;
    void PostDownloadProgress(int percent) override;
    void ShowFirmwareStep(const std::string& text, int percent) override;
    void EndFirmwareDialog() override;
    void EndProgramForInstaller() override;

  private:
    void Trace(const std::string& line) const;

    bool verbose_;
    mutable std::mutex mutex_;
    ShownState shown_;
};

}  // namespace tarnwick::cli

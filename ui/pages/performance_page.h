// PerformancePage: the DPI and performance page (tab item 3, container 52). The DPI stages with
// their colours, slider, stage count, re-send and reset; the report rate, lift-off distance,
// sensor switches, response time, power options and the desktop's mouse settings. Every change
// goes into the store under the active profile, then a task is queued for the worker.
//
// Thread rules: window thread only; the engine's DeviceView calls reach it through the main
// window's ordered channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/sensor_limits.h"
#include "ui/pages/page.h"

namespace DUI {
class MControl;
class CCheckButton;
class DPIControl;
class DPISlider;
}  // namespace DUI

namespace tarnwick::ui {

class DeviceMainDlg;

class PerformancePage final : public Page {
  public:
    explicit PerformancePage(DeviceMainDlg& window);

    void Create() override;
    void Layout(int w, int h, double vertical_scale) override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void ApplyTexts() override;
    void Refresh(DevicePage page) override;
    void DescriptionLoaded() override;
    void CloseTransient() override;

    // The engine's DPI page calls (window thread).
    void SetDpiLimits(const SensorLimits& limits);
    void SetHighestRateIndex(int index);
    void SelectStageCount(int count);
    void SelectStage(int stage, int dpi);
    void ShowDpiStages(const DpiStageDisplay& stages);
    void SelectReportRate(int rate_code);

    // What the page works with (for tests and the benchmarks).
    int highest_rate_index() const { return highest_rate_index_; }
    const SensorLimits& limits() const { return limits_; }
    // The desktop's mouse settings program, empty when none was found (button 149 hidden).
    const std::vector<std::string>& mouse_settings_command() const { return mouse_settings_; }
    // The three sensor switches (all reporting as 134).
    DUI::CCheckButton* sensor_switch(int index) const { return sensor_switches_[index]; }

    // The slider moved to `position`: the selected stage takes its DPI, shown and stored.
    void OnSliderMoved(int position);

  private:
    // Store access under the active profile.
    std::string Stored(const std::string& key) const;
    int StoredInt(const std::string& key) const;
    void Store(const std::string& key, int value);
    void Queue(int task);

    // DPI stages.
    void FillDpi();
    void RebuildStageList();
    void PlaceSlider(int dpi);
    void ChooseStage();
    void OnSliderReleased(int position);
    void OnTypedDpi();
    void PickColour(int stage);
    void OnCountChanged();
    void AskDpiReset();
    void RememberShown(int count, int selected);
    int ShownCount() const;
    void ShowDpiTip(int dpi);

    // Performance options.
    void FillOptions();
    void FillRates();
    void OnRateChosen();
    void OnRateDefault();
    void OnLiftOff();
    void OnSensorSwitch();
    void OnResponseTyped();
    void OnResponseConfirmed();
    void OnSleepChosen();
    void OnPowerSwitch(int id, const std::string& key, std::intptr_t checked);
    void OpenMouseSettings();
    bool ShowsLiftOff() const;
    bool ShowsSensor() const;

    DUI::MControl* Make(const std::string& class_name, int id, const std::string& image = std::string());

    DeviceMainDlg& window_;
    DUI::MControl* container_ = nullptr;
    DUI::DPIControl* stages_ = nullptr;
    DUI::DPISlider* slider_ = nullptr;
    std::array<DUI::CCheckButton*, 3> sensor_switches_{};
    SensorLimits limits_;
    int highest_rate_index_ = 0;
    std::vector<std::string> mouse_settings_;
};

}  // namespace tarnwick::ui

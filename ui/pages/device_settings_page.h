// DeviceSettingsPage: the last page of the main window (container 55). It tells the user what
// is connected (model name and picture, cable or receiver and the link, battery), shows the
// mouse's and the receiver's firmware versions with the result of the last firmware check,
// starts a firmware check (which offers the update when the server has a newer image), and
// holds restore defaults and the way to the About dialog.
//
// Thread rules: window thread only; the engine's calls reach it through the main window.
#pragma once

#include <cstdint>
#include <string>

#include "device/worker/device_view.h"
#include "ui/pages/page.h"
#include "update/check_result.h"

namespace tarnwick::ui {

class DeviceMainDlg;

class DeviceSettingsPage final : public Page {
  public:
    explicit DeviceSettingsPage(DeviceMainDlg& window) : window_(window) {}

    void Create() override;
    void Layout(int w, int h, double vertical_scale) override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void ApplyTexts() override;
    void DescriptionLoaded() override;

    // The version lines, their action labels and which firmware buttons are enabled.
    void ShowVersions(const VersionDisplay& versions);
    // Firmware label 246 and button 248 as the firmware check sets them.
    void SetFirmwareLabel(const std::string& text);
    void EnableFirmwareButton(bool enabled);
    // The outcome of the last firmware check, shown as it is.
    void ShowCheckResult(update::CheckResult result);
    // The battery level the indicator shows.
    void ShowBattery(int level);
    // The connection state label's text number (50 none, 51 cable, 52 receiver).
    void ShowConnection(int state_text);

  private:
    // A label shown as a language text followed by a value ("Mouse firmware: V1.05"), kept as
    // the text's number and the rest, so a language change can compose it again.
    struct ShownLabel {
        int number = 0;  // 0: the text is all in `rest`
        std::string rest;
    };
    ShownLabel Recognise(const std::string& text, std::initializer_list<int> numbers) const;
    std::string Compose(const ShownLabel& label) const;

    void OnFirmwareButton();
    void ShowNotice(int caption);
    void ShowTexts();
    void SetTitle(int id, const std::string& text);

    DeviceMainDlg& window_;
    ShownLabel mouse_line_;
    ShownLabel receiver_line_;
    ShownLabel firmware_label_;
    ShownLabel receiver_label_;
    bool mouse_version_known_ = false;
    int state_text_ = 0;
    int last_kind_text_ = 0;  // 1144 or 1145 once a connection was seen
    int battery_ = -1;
};

}  // namespace tarnwick::ui

// DeviceView: everything the device engine shows, as one interface. The main window
// implements it and hands every call over to its own thread through one ordered channel, so
// the calls take effect in the order the engine made them; tests replace it with a recorder.
//
// Thread rules: the engine calls it from the device worker (and, for PickDevice, from the
// window thread). No method returns anything the engine waits for, so an implementation may
// queue every call and return at once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "store/store_health.h"
#include "update/update_view.h"

namespace tarnwick {

struct DescriptionLoad;
struct RefusedInterface;
struct SensorLimits;

// The pages the engine refreshes from the store.
enum class DevicePage { Buttons, Macros, Dpi, Lighting };

// The two version lines of the settings page with their action labels and buttons.
struct VersionDisplay {
    std::string mouse_line;       // text 551 alone, or "%s: V%s.%s" with the mouse's version
    std::string receiver_line;    // text 552 alone, or "%s: V%s.%s" with the receiver's version
    std::string mouse_action;     // text 580 or empty
    std::string receiver_action;  // text 580 or empty
    bool mouse_firmware_enabled = false;
    bool receiver_firmware_enabled = false;
    friend bool operator==(const VersionDisplay&, const VersionDisplay&) = default;
};

// Stages 0..6 of the DPI stage control after the DPI defaults were restored.
inline constexpr int kShownDpiStages = 7;
struct DpiStageDisplay {
    std::array<int, kShownDpiStages> values{};
    std::array<int, kShownDpiStages> colours{};
    int count = 0;       // selected in the stage-count list
    int selected = 0;    // selected stage
    int slider_dpi = 0;  // the slider moves to this DPI value
    friend bool operator==(const DpiStageDisplay&, const DpiStageDisplay&) = default;
};

class DeviceView : public UpdateView {
  public:
    ~DeviceView() override = default;

    // Pages (filled from the store's active profile).
    virtual void RefreshPage(DevicePage page) = 0;
    // A description was loaded: the window lays out what it found (picture, pages, buttons).
    virtual void DescriptionLoaded(const DescriptionLoad& found) = 0;
    // The profile button's title.
    virtual void SetProfileTitle(const std::string& name) = 0;

    // Battery indicator of the window, and the battery shown on a device list entry.
    virtual void ShowBattery(int first, int second) = 0;
    virtual void ShowDeviceListBattery(int device_type, int first, int second) = 0;
    // The connection status label.
    virtual void SetStatusLabel(const std::string& text) = 0;

    // Device list control.
    virtual void SetAllDeviceState(int state) = 0;
    virtual void SetDeviceState(int device_type, int mode, int online_state) = 0;
    virtual void SetDeviceVersion(int device_type, int release_number) = 0;
    virtual void SetSelectDevice(int device_type) = 0;

    // Window states: no device (home tab, no-device panel, no device list); the device list
    // on the home page (page tabs, status label, profile controls hidden); the device views
    // with the last chosen page tab (a device entered).
    virtual void ShowNoDevice() = 0;
    // The no-device state, but a supported mouse is there and could not be opened (no
    // permission, or held by another program): the panel says which and what to do.
    virtual void ShowNoAccess(const std::vector<RefusedInterface>& refused) = 0;
    virtual void ShowDeviceList() = 0;
    virtual void ShowDeviceViews() = 0;
    // Closes and hides the transient pop-ups, stops a macro recording, unfocuses the DPI stage.
    virtual void CloseTransientWindows() = 0;
    virtual void StopMacroRecording() = 0;

    // DPI page.
    virtual void SetDpiLimits(const SensorLimits& limits) = 0;
    virtual void SetHighestRateIndex(int index) = 0;
    virtual void SelectStageCount(int count) = 0;
    // Selects the stage in the stage control and moves the slider to its DPI value.
    virtual void SelectStage(int stage, int dpi) = 0;
    virtual void ShowDpiStages(const DpiStageDisplay& stages) = 0;
    virtual void ShowDpiTip(int dpi) = 0;
    // Report-rate list.
    virtual void SelectReportRate(int rate_code) = 0;

    // Version labels and firmware actions of the settings page.
    virtual void ShowVersions(const VersionDisplay& versions) = 0;

    // A macro could not be sent to the mouse because its device form needs more than the
    // packets the command can address; nothing of it was sent.
    virtual void MacroTooLong(int button_index, int entries) = 0;

    // The settings store cannot be used or another program keeps it busy (`path`: its file):
    // changes are not being kept, and the user is told why. Called once per new problem.
    virtual void ShowStoreProblem(StoreHealth /*health*/, const std::string& /*path*/) {}
};

}  // namespace tarnwick

// SimControlDlg: the small window of `tarnwick --simulate` that works the simulated mouse: plug
// and unplug it by cable or through its receiver, switch the receiver's link, press the DPI
// button and change the battery, and shows what the mouse holds (its DPI stages and key table), so every
// state of the main window can be seen without hardware. Window thread only.
#pragma once

#include <memory>
#include <string>

#include "facette/m_dialog.h"

namespace tarnwick::ui {

class DeviceMainDlg;
class EngineHost;

inline constexpr char kSimControlName[] = "Tarnwick simulator";

class SimControlDlg final : public DUI::MDialog {
  public:
    explicit SimControlDlg(DeviceMainDlg& main);
    ~SimControlDlg() override;

    // Creates and shows the window beside the main window; null when not simulating.
    static std::unique_ptr<SimControlDlg> Open(DeviceMainDlg& main);

    void InitUI() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    // The main window may be hidden; this one only hides itself.
    void OnClose() override { ShowWindow(false); }

    // The actions, also for tests.
    void PlugCable();
    void UnplugCable();
    void PlugReceiver();
    void UnplugReceiver();
    void SetLink(bool up);
    void PressDpiButton();
    // Next battery level of 100, 75, 50, 25, 5 %.
    void NextBattery();
    int battery() const { return battery_; }
    // What the window shows of the mouse's settings (DPI stages, key table), read anew.
    std::string MouseStateText();

  private:
    class MouseWatch;

    void ShowStatus();
    // Shows what the simulated mouse holds now; called again whenever the mouse changes.
    void ShowMouseState();

    DeviceMainDlg& main_;
    EngineHost& engine_;
    int battery_ = 100;
    bool link_up_ = true;
    std::unique_ptr<MouseWatch> watch_;
};

}  // namespace tarnwick::ui

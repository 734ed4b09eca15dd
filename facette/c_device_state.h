// Status displays of the frame: CDeviceState (a label with a connection dot) and BatteryCtrl (the
// battery of the selected mouse: frame image, fill image cut to the charge, charging bolt).
// Neither takes clicks. Window thread only.
#pragma once

#include <string>

#include "facette/m_control.h"

namespace DUI {

class CDeviceState : public MControlFont {
  public:
    CDeviceState();
    // 0 no device, 1 connected; the dot shows it.
    void SetState(int state);
    int GetState() const { return state_; }

  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }

  private:
    int state_ = 0;
};

class BatteryCtrl : public MControl {
  public:
    // The frame is the control's image; the fill and bolt default to the skin's battery images.
    void SetImages(const std::string& frame, const std::string& fill, const std::string& bolt);
    // Clamped to 0..100.
    void SetBattery(int percent);
    int GetBattery() const { return percent_; }
    void SetCharging(bool charging);
    bool IsCharging() const { return charging_; }

  protected:
    void OnPaint(QPainter& painter) override;
    bool IsInteractive() const override { return false; }

  private:
    std::string fill_ = "icon/icon_batteryvalue.png";
    std::string bolt_ = "icon/icon_charge.png";
    int percent_ = 0;
    bool charging_ = false;
};

}  // namespace DUI

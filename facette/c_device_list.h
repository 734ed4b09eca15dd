// CDeviceList: the supported models as cards (picture, name, connection mode, battery), a page at
// a time. A click on a card selects its device and reports kNotifyClick with the device type.
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "facette/m_control.h"

namespace DUI {

class CDeviceList : public MControlFont {
  public:
    CDeviceList();

    void ClearList();
    void AddDevice(const std::string& name, int device_type, const std::string& image);
    int GetDeviceCount() const { return int(items_.size()); }
    // Name and type of the card at `index` (empty and 0 when there is none).
    std::string GetDeviceName(int index) const;
    int GetDeviceType(int index) const;
    // Online state of every device (0 offline).
    void SetAllDeviceState(int online);
    // Connection mode (0 cable, 1 receiver) and online state of one device type.
    void SetDeviceState(int device_type, int mode, int online);
    void SetDeviceVersion(int device_type, int release_number);
    void SetDeviceBattery(int device_type, int percent, bool charging);
    int GetOnlineDevCount() const;
    bool IsDeviceOnline(int device_type) const;

    // Selects the device of this type. When no card has it, the first online device is selected,
    // else the first device; with no devices nothing is.
    void SetSelectDevice(int device_type);
    // Type of the selected device, 0 when none.
    int GetSelectDevice() const;
    // Selects the card at `index`; -1 clears the selection.
    void SetSelectIndex(int index);
    int GetSelectIndex() const { return selected_; }

    // Images of the parts: mode picture (cable, receiver) and battery (frame, fill).
    void SetModeImage(const std::string& file) { mode_image_ = file; }
    void SetBatteryImages(const std::string& frame, const std::string& fill);

    // Paging when more cards exist than fit.
    int GetPageCount() const;
    int GetPage() const { return page_; }
    void SetPage(int page);
    void PrevPage() { SetPage(page_ - 1); }
    void NextPage() { SetPage(page_ + 1); }
    // Where the card at `index` is drawn (local coordinates); empty when not on this page.
    Rect GetCardRect(int index) const;

    bool TakesFocus() const override { return true; }

  protected:
    // Arrow keys move the selection (page by page as needed); Enter or Space enters the selected
    // device as a click on its card does.
    bool OnNavKey(NavKey key) override;
    void OnPaint(QPainter& painter) override;
    void OnMouseUp(Point pos, int button) override;
    void OnMouseMove(Point pos) override;
    void OnMouseLeave() override;
    int NumberOfFrames() const override { return 4; }

  private:
    struct Device {
        std::string name;
        int type = 0;
        std::string image;
        int mode = 0;
        int online = 0;
        int release = 0;
        int battery = -1;
        bool charging = false;
    };
    Device* Find(int device_type);
    int CardsPerRow() const;
    int CardsPerPage() const;
    int CardAt(Point pos) const;
    void PaintCard(QPainter& painter, int index) const;

    std::vector<Device> items_;
    int selected_ = -1;
    int hover_ = -1;
    int page_ = 0;
    std::string mode_image_ = "device_mode.png";
    std::string battery_frame_ = "icon/icon_battery_bkg.png";
    std::string battery_fill_ = "icon/icon_batteryvalue.png";
};

}  // namespace DUI

// Hot-plug events as the discovery code sees them. The udev monitor and the simulator
// both deliver them; the window thread passes them on to the discovery logic.
#pragma once

#include <string>

namespace tarnwick {

enum class HotplugKind { Arrival, Removal };

struct HotplugEvent {
    HotplugKind kind = HotplugKind::Arrival;
    // The device interface path in the Windows form, upper or mixed case, e.g.
    // "\\?\HID#VID_1209&PID_5A01&MI_02#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}".
    // Matching looks for "VID_xxxx&PID_xxxx" and "&MI_nn" in it.
    std::string interface_path;
    // What HidBackend::OpenPath takes for the same interface (for the arrival probe).
    std::string backend_path;
};

class HotplugListener {
  public:
    virtual ~HotplugListener() = default;
    // Called on the thread that owns the event source; implementations hand work on quickly.
    virtual void OnHotplug(const HotplugEvent& event) = 0;
};

// The Windows-form interface path for an interface; `instance` makes it unique per device.
std::string FormatInterfacePath(unsigned vendor_id, unsigned product_id, int interface_number,
                                const std::string& instance);

}  // namespace tarnwick

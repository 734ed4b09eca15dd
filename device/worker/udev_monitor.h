// UdevMonitor: hot-plug events of HID interfaces from libudev (subsystem "hidraw"), handed to a
// HotplugListener in the Windows interface-path form the discovery code matches
// ("...VID_xxxx&PID_xxxx&MI_nn..."). Removal events carry no parent devices any more, so the
// monitor takes the identity from the sysfs path, which every event has.
//
// Thread rules: Start and Stop on one thread (the window thread); the listener is called on the
// monitor's own thread and must hand work on quickly (DeviceWorker::OnDeviceChange only queues).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "device/hotplug.h"

struct udev;
struct udev_monitor;

namespace tarnwick {

// The event for a hidraw node from its sysfs path ("/devices/.../1-2:1.2/0003:1209:5A01.0004/
// hidraw/hidraw3") and device node ("/dev/hidraw3"). No value when the path names no HID device.
// The interface number comes from the USB interface ("1-2:1.2" is interface 2); devices that are
// not on USB get a path without "&MI_".
std::optional<HotplugEvent> HotplugEventFromSysfs(HotplugKind kind, std::string_view devpath,
                                                  const std::string& devnode);

class UdevMonitor {
  public:
    UdevMonitor() = default;
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // Opens the monitor and starts its thread; false when udev cannot be reached (then no
    // events come; the program still works, it just does not see hot-plug).
    bool Start(HotplugListener& listener);
    // Ends the thread and closes the monitor. Safe to call twice.
    void Stop();

  private:
    void Run(HotplugListener& listener);
    void Close();

    struct udev* udev_ = nullptr;
    struct udev_monitor* monitor_ = nullptr;
    int stop_pipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace tarnwick

// HidrawBackend: the HidBackend of real hardware on the Linux hidraw nodes themselves, the
// default. Enumeration goes through libudev (one entry per top-level collection of each node,
// as hidapi lists them); opening checks the node by ioctl and reads its report descriptor, so a
// short write is padded to the output report length. Each open device offers its file
// descriptor as input descriptor, which lets the engine sleep in poll() until the mouse speaks.
// Thread rules: enumeration and opening may run on any thread; one HidDevice is used by one
// thread at a time (the device manager's lock sees to that), except InputDescriptor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace tarnwick {

class HidrawBackend final : public HidBackend {
  public:
    // Always ready: the kernel interface needs no set-up.
    bool Init() override { return true; }
    // Every hidraw node udev knows, one entry per top-level collection; empty without udev.
    std::vector<HidDeviceInfo> Enumerate() override;
    // Null when the path cannot be opened (absent, no permission) or is not a hidraw node.
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
};

}  // namespace tarnwick

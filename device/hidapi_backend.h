// HidapiBackend: the HidBackend of real hardware, on the system hidapi library (hidraw).
// hid_init runs once per process on first use (retried after a failure) and hid_exit when the
// last backend and the last device it opened are gone.
// Thread rules: enumeration and opening may run on any thread; one HidDevice is used by one
// thread at a time (the device manager's lock sees to that).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace tarnwick {

class HidapiLibrary;

class HidapiBackend final : public HidBackend {
  public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    // True once hid_init has succeeded in this process; a failure is retried on the next call.
    bool Init() override;
    // Every HID interface (one entry per top-level collection). Empty when hidapi is not ready.
    std::vector<HidDeviceInfo> Enumerate() override;
    // Null when hidapi is not ready or the path cannot be opened (absent, no permission).
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
    // As OpenPath; a failure says whether the node refused us (permission, busy) or is gone.
    HidOpenResult Open(const std::string& path) override;

  private:
    std::shared_ptr<HidapiLibrary> library_;
};

// Where the hidraw node `device_path` keeps its report descriptor in sysfs; empty when the
// path is not a hidraw node.
std::string HidrawDescriptorPath(const std::string& device_path);

// The reason an open(2) of a device node failed with `error_number`.
HidOpenError OpenErrorOf(int error_number);

}  // namespace tarnwick

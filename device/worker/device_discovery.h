// Discovery and hot-plug: which supported devices are present, which one is selected, and
// what the window shows for that.
//
// Thread rules: MatchHotplug and ProbeCommandInterface run on the window thread (they only
// read the catalogue and open the probed interface); DeviceDiscovery runs on the device worker,
// except LoadDescription, which the device pick also calls on the window thread.
#pragma once

#include <string>
#include <vector>

#include "device/worker/catalog_match.h"

namespace tarnwick {

class HidBackend;
struct DescriptionLoad;
struct HidChannel;
struct WorkerContext;

// The probe on a HidBackend: its top-level collection has usage page 0x0001 and usage 0x0000
// and it opens, or refuses to open for want of permission or because another program holds it
// (the refresh then tells the user).
bool ProbeCommandInterface(HidBackend& backend, const std::string& backend_path);

class DeviceDiscovery {
  public:
    explicit DeviceDiscovery(WorkerContext& context) : context_(context) {}

    // Tasks 1 and 2 before the read: rebuild the identities and channels, load the description
    // of the selected type, then refresh after `pause_ms`. Returns the connection kind.
    int SelectAndLoad(int pause_ms);
    // Tasks 1 to 3: re-enumerate, update the device list, choose the selected type and switch
    // the window's state. Returns the connection kind of the selected type.
    int RefreshDevices();
    // Loads the description of `device_type` (switching the store to its database).
    void LoadDescription(int device_type);

  private:
    void ListDevices(const std::vector<HidChannel>& channels);
    int ShowConnection(bool any_channel);

    WorkerContext& context_;
};

}  // namespace tarnwick

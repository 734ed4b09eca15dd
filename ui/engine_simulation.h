// EngineSimulation: the simulated devices a window can run on instead of real hardware
// (`tarnwick --simulate`, the window tests). The window library only knows this interface; the
// simulator itself is linked by whoever makes one (the program's small tarnwick_ui_sim library,
// the tests), so a window built for real hardware carries no simulator of its own.
//
// Thread rules: made and used on the window thread; the backend is the engine's (any thread).
#pragma once

#include <functional>
#include <memory>

#include "device/hid_backend.h"
#include "device/hotplug.h"

namespace tarnwick {
class DeviceCatalog;
namespace sim {
class SimBackend;
struct SimMouseConfig;
}  // namespace sim
}  // namespace tarnwick

namespace tarnwick::ui {

class EngineSimulation {
  public:
    virtual ~EngineSimulation() = default;

    // The backend the engine's device manager works on.
    virtual std::shared_ptr<HidBackend> backend() = 0;
    virtual sim::SimBackend& simulator() = 0;
    // The simulated mouse and its cable and receiver devices (-1 before each is plugged).
    virtual int mouse() const = 0;
    virtual int cable() const = 0;
    virtual int receiver() const = 0;
    // Plug the mouse by cable, or its receiver, with the model's USB identities. Each does
    // nothing while that device is plugged already.
    virtual void PlugCable() = 0;
    virtual void PlugReceiver(bool link_up) = 0;
    // The simulator's hot-plug events go to `listener` until it is removed.
    virtual void AddListener(HotplugListener& listener) = 0;
    virtual void RemoveListener(HotplugListener& listener) = 0;
};

// What the window asks for: the model (0: the catalogue's first) and changes to the mouse
// before it is made (sensor, rate capability, ...).
struct SimulationRequest {
    int device_type = 0;
    std::function<void(sim::SimMouseConfig&)> configure;
};

// Makes the simulated devices, one mouse plugged by cable, for a catalogue.
using SimulationFactory = std::function<std::unique_ptr<EngineSimulation>(const DeviceCatalog& catalog,
                                                                          const SimulationRequest& request)>;

}  // namespace tarnwick::ui

// EngineHost: the window's side of the device Engine (catalogue, store, model description, HID
// device manager, DeviceWorker, update tasks): it runs the engine on the system's HID with udev
// hot-plug, or on simulated devices (--simulate and the tests), and hands hot-plug events to the
// window thread.
//
// Thread rules: construct, Start, Stop and every accessor on the window thread. Hot-plug events
// arrive on other threads and are handed to the window thread through `post`, where they reach
// DeviceWorker::OnDeviceChange.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/variant.h"
#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "device/hotplug.h"
#include "device/worker/engine.h"
#include "device/worker/worker_context.h"
#include "store/config_store.h"
#include "ui/engine_simulation.h"

namespace tarnwick {

class AppRegistry;
class DeviceView;
class DeviceWorker;
class WorkerUpdates;

namespace ui {

// A supported model as the device list shows it.
struct ListedModel {
    std::string name;
    int device_type = 0;
    std::string image;
};

struct EngineOptions {
    Variant variant = Variant::A;
    std::filesystem::path program_folder;
    std::filesystem::path skin_folder;
    std::filesystem::path user_data_folder;
    AppRegistry* registry = nullptr;
    TextSource texts;
    bool simulate = false;  // one simulated mouse, plugged by cable at start
    int simulate_type = 0;  // its model (0: the catalogue's first)
    // Adjusts the simulated mouse before it is made (sensor, rate capability, ...).
    std::function<void(sim::SimMouseConfig&)> simulate_config;
    // Makes the simulated devices; without it `simulate` runs on the system's HID.
    SimulationFactory simulation;
    bool check_updates = true;  // install the update tasks (version checks over the network)
    // Hands a closure to the window thread (the ordered channel).
    std::function<void(std::function<void()>)> post;
};

class EngineHost final : public HotplugListener {
  public:
    EngineHost(EngineOptions options, DeviceView& view);
    ~EngineHost() override;
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Loads the catalogue, makes the backend and the worker and starts the hot-plug source.
    // The worker thread is not started yet.
    void Prepare();
    // Starts the worker thread (does nothing when it runs).
    void StartWorker();
    // Stops hot-plug and the worker (waits at most 1000 ms). Safe to call twice.
    void Stop();

    DeviceWorker& worker() { return engine_->worker(); }
    // The process-wide settings store; pages write changes here before queuing a task.
    ConfigStore& store() { return engine_->store(); }
    // Variant B's restore defaults: the current model's database made again, empty.
    bool RecreateDatabase() { return engine_->store().RecreateDatabase(); }
    // The update tasks; null when they are not installed.
    WorkerUpdates* updates() { return updates_; }
    // The selected model's description; read it on the thread that loaded it (the worker's view calls).
    const DeviceDescription& description() const { return engine_->description(); }
    const DeviceCatalog& catalog() const { return engine_->catalog(); }
    // Why config.xml could not serve (empty when it could); set by Prepare.
    const std::string& catalog_error() const { return catalog_error_; }
    std::vector<ListedModel> Models() const;
    // The USB release number of the first channel of cable mode; 0 when there is none.
    int CableReleaseNumber() const;
    // config.xml's version and web addresses (empty before Prepare).
    const SoftwareInfo& software() const;

    // The simulator (null unless simulating) and its mouse and devices.
    sim::SimBackend* simulator() { return simulation_ ? &simulation_->simulator() : nullptr; }
    int sim_mouse() const { return simulation_ ? simulation_->mouse() : -1; }
    int sim_cable() const { return simulation_ ? simulation_->cable() : -1; }
    int sim_receiver() const { return simulation_ ? simulation_->receiver() : -1; }
    // Plug the simulated mouse by cable, or its receiver, with the model's USB identities.
    // Each does nothing while that device is plugged already.
    void PlugSimCable();
    void PlugSimReceiver(bool link_up);

    void OnHotplug(const HotplugEvent& event) override;

  private:
    EngineOptions options_;
    DeviceView& view_;
    std::string catalog_error_;
    std::unique_ptr<EngineSimulation> simulation_;
    std::unique_ptr<Engine> engine_;
    WorkerUpdates* updates_ = nullptr;  // the engine's, when installed
    std::shared_ptr<bool> alive_;
};

}  // namespace ui
}  // namespace tarnwick

// Engine: the device engine assembled once for every front end: the catalogue (by value), the
// settings store, the HID device manager on a backend, the DeviceWorker, the udev hot-plug
// monitor and the update tasks. The window, the command-line tool, the worker tests and the
// benchmarks each make one of these instead of wiring the parts themselves.
//
// Thread rules: construct, the Start/Stop calls and the setters on one thread (the front end's);
// the parts keep their own rules (the worker's thread, the store's lock). Hot-plug events reach
// the listener on the monitor's thread.
#pragma once

#include <filesystem>
#include <memory>

#include "base/variant.h"
#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "device/hotplug.h"
#include "device/transport_sleep.h"
#include "device/worker/worker_context.h"
#include "store/config_store.h"

namespace tarnwick {

class DeviceWorker;
class HidBackend;
class HidDeviceManager;
class UdevMonitor;
class UpdateTaskHandler;
class WorkerUpdates;
class CancelFlag;

struct EngineConfig {
    Variant variant = Variant::A;
    std::filesystem::path program_folder;
    // The per-user folder; the store's databases live in its "db" folder.
    std::filesystem::path user_data_folder;
    AppRegistry* registry = nullptr;  // required; outlives the engine
    TextSource texts;
    // Null: the system's HID (hidraw, or hidapi when TARNWICK_HID says so).
    std::shared_ptr<HidBackend> backend;
    SleepFunction transport_pause = RealSleep();  // the manager's pauses between attempts
    SleepFunction worker_pause = RealSleep();     // the worker's prescribed pauses
};

class Engine {
  public:
    // Makes the manager on the backend and the worker (not started). `catalog` is the one
    // LoadDeviceCatalog read; the engine keeps it for its lifetime.
    Engine(EngineConfig config, DeviceCatalog catalog, DeviceView& view);
    // Stops hot-plug and the worker.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts the udev monitor for the system backend; its events go to `listener`. False when
    // udev cannot be reached (the program works on without hot-plug).
    bool WatchHotplug(HotplugListener& listener);
    // Queues the worker's response to a hot-plug event, probing arrivals on this backend.
    // Window thread.
    void OnDeviceChange(const HotplugEvent& event);
    // Installs the update tasks on libcurl with real pauses, telling the engine's view; returns
    // them.
    WorkerUpdates& InstallUpdates();
    // Installs other update tasks (the command-line tool's, the tests').
    void SetUpdateHandler(std::unique_ptr<UpdateTaskHandler> handler);
    // Stops hot-plug, cancels a download and stops the worker (waits at most 1000 ms). Safe
    // to call twice.
    void Stop();

    const DeviceCatalog& catalog() const { return catalog_; }
    ConfigStore& store() { return store_; }
    const ConfigStore& store() const { return store_; }
    DeviceDescription& description() { return description_; }
    const DeviceDescription& description() const { return description_; }
    HidBackend& backend() { return *backend_; }
    HidDeviceManager& manager() { return *manager_; }
    const HidDeviceManager& manager() const { return *manager_; }
    DeviceWorker& worker() { return *worker_; }
    UpdateTaskHandler* updates() { return updates_.get(); }
    const EngineConfig& config() const { return config_; }

  private:
    EngineConfig config_;
    DeviceView& view_;
    DeviceCatalog catalog_;
    ConfigStore store_;
    DeviceDescription description_;
    std::shared_ptr<HidBackend> backend_;
    std::unique_ptr<HidDeviceManager> manager_;
    std::unique_ptr<UpdateTaskHandler> updates_;  // outlives the worker that calls it
    CancelFlag* update_cancel_ = nullptr;         // of the installed WorkerUpdates
    std::unique_ptr<DeviceWorker> worker_;
    std::unique_ptr<UdevMonitor> udev_;
};

}  // namespace tarnwick

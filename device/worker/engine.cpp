/*
 * Builds the device parts in a fixed order and tears them down in reverse. The constructor points
 * the store at the user folder and the variant, takes the configured backend or the system's, puts
 * the manager on it, and gives the worker references to the manager, store, catalogue and
 * description. The worker is made but not started. Stop ends hot-plug first, then any download,
 * then the worker. The destructor resets the worker before the other members go, since the worker
 * holds references into them.
 */
#include "device/worker/engine.h"

#include "device/hid_device_manager.h"
#include "device/system_hid_backend.h"
#include "device/worker/device_discovery.h"
#include "device/worker/device_view.h"
#include "device/worker/device_worker.h"
#include "device/worker/udev_monitor.h"
#include "device/worker/worker_updates.h"

namespace tarnwick {

Engine::Engine(EngineConfig config, DeviceCatalog catalog, DeviceView& view)
    : config_(std::move(config)), view_(view), catalog_(std::move(catalog)) {
    // The separator is appended here, so the store receives the folder as text that ends in a
    // slash.
    store_.SetDataFolder(config_.user_data_folder.string() + "/");
    store_.SetVariant(config_.variant);
    // A configured backend takes precedence; WatchHotplug checks the same field to decide whether
    // udev is needed.
    backend_ = config_.backend ? config_.backend : MakeSystemHidBackend();
    manager_ = std::make_unique<HidDeviceManager>(backend_, config_.transport_pause);
    // Every reference in parts points at a member of this engine, so the worker must not outlive
    // the engine.
    WorkerParts parts{*manager_,
                      store_,
                      catalog_,
                      description_,
                      view,
                      *config_.registry,
                      config_.texts,
                      config_.program_folder,
                      config_.variant,
                      config_.worker_pause};
    worker_ = std::make_unique<DeviceWorker>(std::move(parts));
}

Engine::~Engine() {
    Stop();
    // The worker calls the update tasks and the manager; it goes first.
    worker_.reset();
}

bool Engine::WatchHotplug(HotplugListener& listener) {
    if (config_.backend) return false;  // a given backend raises its own events
    // The monitor is made on the first call and reused by later calls.
    if (!udev_) udev_ = std::make_unique<UdevMonitor>();
    return udev_->Start(listener);
}

void Engine::OnDeviceChange(const HotplugEvent& event) {
    // The probe captures its own shared reference to the backend rather than this engine.
    std::shared_ptr<HidBackend> backend = backend_;
    worker_->OnDeviceChange(event, [backend](const HotplugEvent& probed) {
        return ProbeCommandInterface(*backend, probed.backend_path);
    });
}

WorkerUpdates& Engine::InstallUpdates() {
    DeviceWorker* worker = worker_.get();
    // The firmware is read through the worker's context each time the lambda runs, not once here.
    auto updates = std::make_unique<WorkerUpdates>(
        *manager_,
        UpdateSources{catalog_, description_, [worker] { return worker->context().state.mouse_firmware; }},
        view_, config_.texts, config_.user_data_folder, config_.variant, RealSleep());
    WorkerUpdates& installed = *updates;
    installed.SyncFacts();
    SetUpdateHandler(std::move(updates));
    // This has to come after SetUpdateHandler, which clears update_cancel_.
    update_cancel_ = &installed.cancel_flag();
    return installed;
}

void Engine::SetUpdateHandler(std::unique_ptr<UpdateTaskHandler> handler) {
    // A handler given directly may not be a WorkerUpdates, so it has no cancel flag to close.
    update_cancel_ = nullptr;
    worker_->context().parts.updates = handler.get();
    updates_ = std::move(handler);
}

void Engine::Stop() {
    if (udev_) udev_->Stop();
    // A download in progress must not hold the worker's stop back.
    if (update_cancel_) update_cancel_->Close();
    if (worker_) worker_->Stop();
}

}  // namespace tarnwick

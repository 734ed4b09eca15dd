/*
 * Runs the device Engine for the window. Prepare loads the catalogue, and may build a simulation
 * whose backend replaces the system's HID. It then makes the Engine and subscribes to hot-plug
 * events, from the simulation or from the engine's own watcher. Those events are posted to the
 * window thread and checked against a liveness flag that expires when the host is destroyed.
 */
#include "ui/engine_host.h"

#include "base/diag_log.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_view.h"
#include "device/worker/device_worker.h"
#include "device/worker/worker_updates.h"

namespace tarnwick::ui {

EngineHost::EngineHost(EngineOptions options, DeviceView& view)
    : options_(std::move(options)), view_(view), alive_(std::make_shared<bool>(true)) {}

EngineHost::~EngineHost() {
    Stop();
}

const SoftwareInfo& EngineHost::software() const {
    // A static empty value keeps the returned reference valid before Prepare has made the engine.
    static const SoftwareInfo kNone;
    return engine_ ? engine_->catalog().software() : kNone;
}

void EngineHost::Prepare() {
    CatalogLoad load = LoadDeviceCatalog(options_.program_folder, options_.skin_folder);
    catalog_error_ = load.error;
    // A failed load is only logged; Prepare still makes the engine from whatever catalogue the
    // load returned.
    if (!load.ok()) DiagLog(kLogError, "%s", load.error.c_str());

    EngineConfig config;
    config.variant = options_.variant;
    config.program_folder = options_.program_folder;
    config.user_data_folder = options_.user_data_folder;
    config.registry = options_.registry;
    config.texts = options_.texts;
    if (options_.simulate && options_.simulation) {
        simulation_ = options_.simulation(load.catalog, {options_.simulate_type, options_.simulate_config});
        simulation_->AddListener(*this);
        config.backend = simulation_->backend();
    }
    engine_ = std::make_unique<Engine>(std::move(config), std::move(load.catalog), view_);
    // A simulation reports hot-plug through the listener added above, so the system watcher starts
    // only without one.
    if (!simulation_) engine_->WatchHotplug(*this);
    if (options_.check_updates) updates_ = &engine_->InstallUpdates();
}

void EngineHost::PlugSimCable() {
    if (simulation_) simulation_->PlugCable();
}

void EngineHost::PlugSimReceiver(bool link_up) {
    if (simulation_) simulation_->PlugReceiver(link_up);
}

void EngineHost::StartWorker() {
    if (engine_) engine_->worker().Start();
}

void EngineHost::Stop() {
    // The listener is removed first, so no simulated event reaches OnHotplug while the engine
    // stops.
    if (simulation_) simulation_->RemoveListener(*this);
    if (engine_) engine_->Stop();
}

void EngineHost::OnHotplug(const HotplugEvent& event) {
    // Events come from the udev thread or whoever plugged a simulated device; the worker's
    // hot-plug entry belongs to the window thread.
    std::weak_ptr<bool> alive = alive_;
    // The closure may run after this host is gone. Because alive_ dies with the host, the weak
    // copy then expires and the closure returns without touching this.
    options_.post([this, alive, event] {
        if (alive.expired() || !engine_) return;
        engine_->OnDeviceChange(event);
    });
}

std::vector<ListedModel> EngineHost::Models() const {
    std::vector<ListedModel> models;
    // This reads engine_ without checking it, so Prepare must have run first.
    for (const DeviceEntry& entry : engine_->catalog().models())
        models.push_back(ListedModel{entry.name, entry.device_type, entry.image});
    return models;
}

int EngineHost::CableReleaseNumber() const {
    // Mode 0 is taken as cable mode; a missing release number or a missing engine both give 0.
    return engine_ ? engine_->manager().ReleaseNumberOfMode(0).value_or(0) : 0;
}

}  // namespace tarnwick::ui

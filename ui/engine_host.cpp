#include "ui/engine_host.h"

#include <thread>

#include "device/hid_device_manager.h"
#include "device/system_hid_backend.h"
#include "device/worker/device_discovery.h"
#include "device/worker/device_view.h"
#include "device/worker/device_worker.h"
#include "device/worker/udev_monitor.h"
#include "device/worker/worker_updates.h"
#include "sim/sim_backend.h"
#include "ui/engine_catalog.h"

namespace tarnwick::ui {

EngineHost::EngineHost(EngineOptions options, DeviceView& view)
    : options_(std::move(options)), view_(view), alive_(std::make_shared<bool>(true)) {}

EngineHost::~EngineHost() {
    Stop();
}

const SoftwareInfo& EngineHost::software() const {
    static const SoftwareInfo kNone;
    return catalog_ ? catalog_->software() : kNone;
}

void EngineHost::Prepare() {
    catalog_ = LoadEngineCatalog(options_.program_folder, options_.skin_folder);
    store_.SetDataFolder(options_.user_data_folder.string() + "/");
    store_.SetVariant(options_.variant);

    if (options_.simulate) {
        sim_ = std::make_shared<sim::SimBackend>();
        sim::SimMouseConfig config;
        sim_model_ = FindSimulatedModel(*catalog_, options_.simulate_type);
        if (!sim_model_.dev_id.empty()) config.model_code = sim_model_.dev_id;
        if (options_.simulate_config) options_.simulate_config(config);
        sim_mouse_ = sim_->CreateMouse(config);
        PlugSimCable();
        sim_->AddListener(this);
        backend_ = sim_;
    } else {
        backend_ = MakeSystemHidBackend();
        udev_ = std::make_unique<UdevMonitor>();
        udev_->Start(*this);
    }
    manager_ = std::make_unique<HidDeviceManager>(backend_);
    WorkerParts parts{*manager_,       store_,
                      *catalog_,       description_,
                      view_,           *options_.registry,
                      options_.texts,  options_.program_folder,
                      options_.variant};
    worker_ = std::make_unique<DeviceWorker>(std::move(parts));
    if (options_.check_updates) InstallUpdates();
}

void EngineHost::InstallUpdates() {
    DeviceWorker* worker = worker_.get();
    updates_ = std::make_unique<WorkerUpdates>(
        *manager_,
        UpdateSources{*catalog_, description_, [worker] { return worker->context().state.mouse_firmware; }},
        view_, options_.texts, options_.user_data_folder, options_.variant,
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
    updates_->SyncFacts();
    worker_->context().parts.updates = updates_.get();
}

void EngineHost::PlugSimCable() {
    if (!sim_ || sim_->IsPlugged(sim_cable_)) return;
    sim::SimUsbIdentity identity;
    identity.product_id = static_cast<std::uint16_t>(sim_model_.cable_pid);
    sim_cable_ = sim_->PlugCable(sim_mouse_, identity);
}

void EngineHost::PlugSimReceiver(bool link_up) {
    if (!sim_ || sim_->IsPlugged(sim_receiver_)) return;
    sim::SimUsbIdentity identity;
    identity.product_id = static_cast<std::uint16_t>(sim_model_.receiver_pid);
    sim_receiver_ = sim_->PlugReceiver(sim_mouse_, link_up, identity);
}

void EngineHost::StartWorker() {
    if (worker_) worker_->Start();
}

void EngineHost::Stop() {
    if (udev_) udev_->Stop();
    if (sim_) sim_->RemoveListener(this);
    // A download in progress must not hold the worker's stop back.
    if (updates_) updates_->cancel_flag().Cancel();
    if (worker_) worker_->Stop();
}

void EngineHost::OnHotplug(const HotplugEvent& event) {
    // Events come from the udev thread or whoever plugged a simulated device; the worker's
    // hot-plug entry belongs to the window thread.
    std::weak_ptr<bool> alive = alive_;
    options_.post([this, alive, event] {
        if (alive.expired() || !worker_) return;
        std::shared_ptr<HidBackend> backend = backend_;
        worker_->OnDeviceChange(event, [backend](const HotplugEvent& probed) {
            return ProbeCommandInterface(*backend, probed.backend_path);
        });
    });
}

std::vector<ListedModel> EngineHost::Models() const {
    return ListModels(*catalog_);
}

int EngineHost::CableReleaseNumber() const {
    return manager_ ? manager_->ReleaseNumberOfMode(0).value_or(0) : 0;
}

}  // namespace tarnwick::ui

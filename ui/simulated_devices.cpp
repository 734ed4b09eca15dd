/*
 * Builds the simulated engine environment from the device catalogue. FindSimulatedModel picks one
 * catalogue model and collects its identity and its cable and receiver product ids.
 * MakeSimulatedDevices passes that result to SimulatedDevices, which owns a SimBackend. That
 * object creates one mouse in the backend, plugs it in by cable at once, and later plugs the cable
 * or receiver on request. Hotplug listeners are passed straight to the backend.
 */
#include "ui/simulated_devices.h"

#include "catalog/device_catalog.h"
#include "sim/sim_backend.h"

namespace tarnwick::ui {
namespace {

class SimulatedDevices final : public EngineSimulation {
  public:
    // The model's dev_id is written first and request.configure runs after it, so a caller's
    // configure callback has the last word on the mouse config. The cable is plugged only once the
    // mouse exists.
    SimulatedDevices(const SimulatedModel& model, const SimulationRequest& request)
        : sim_(std::make_shared<sim::SimBackend>()), model_(model) {
        sim::SimMouseConfig config;
        // An empty dev_id leaves the simulator's own model code in place.
        if (!model_.dev_id.empty()) config.model_code = model_.dev_id;
        if (request.configure) request.configure(config);
        mouse_ = sim_->CreateMouse(config);
        PlugCable();
    }

    std::shared_ptr<HidBackend> backend() override { return sim_; }
    sim::SimBackend& simulator() override { return *sim_; }
    int mouse() const override { return mouse_; }
    int cable() const override { return cable_; }
    int receiver() const override { return receiver_; }

    void PlugCable() override {
        // While the earlier cable is still plugged, another plug does nothing, so the same cable
        // id is kept.
        if (sim_->IsPlugged(cable_)) return;
        sim::SimUsbIdentity identity;
        // A pid of 0 is passed through unchanged and stands for the simulator's default.
        identity.product_id = static_cast<std::uint16_t>(model_.cable_pid);
        cable_ = sim_->PlugCable(mouse_, identity);
    }
    void PlugReceiver(bool link_up) override {
        if (sim_->IsPlugged(receiver_)) return;
        sim::SimUsbIdentity identity;
        identity.product_id = static_cast<std::uint16_t>(model_.receiver_pid);
        receiver_ = sim_->PlugReceiver(mouse_, link_up, identity);
    }
    void AddListener(HotplugListener& listener) override { sim_->AddListener(&listener); }
    void RemoveListener(HotplugListener& listener) override { sim_->RemoveListener(&listener); }

  private:
    std::shared_ptr<sim::SimBackend> sim_;
    SimulatedModel model_;
    int mouse_ = -1;
    int cable_ = -1;
    int receiver_ = -1;
};

}  // namespace

// An empty catalogue gives an empty dev_id and both pids 0. An unknown type falls back to the
// first model. Among the modes of the chosen type, the first cable mode and the first receiver
// mode set the pids. A mode's dev_id is used only when the model itself has none.
SimulatedModel FindSimulatedModel(const DeviceCatalog& catalog, int device_type) {
    SimulatedModel found;
    if (catalog.models().empty()) return found;
    const DeviceEntry* model = catalog.FindModel(device_type);
    if (!model) model = &catalog.models().front();
    found.dev_id = model->dev_id;
    for (const DeviceEntry& mode : catalog.modes()) {
        if (mode.device_type != model->device_type) continue;
        if (found.dev_id.empty()) found.dev_id = mode.dev_id;
        if (mode.mode == kModeCable && found.cable_pid == 0) found.cable_pid = mode.pid;
        if (mode.mode == kModeReceiver && found.receiver_pid == 0) found.receiver_pid = mode.pid;
    }
    return found;
}

std::unique_ptr<EngineSimulation> MakeSimulatedDevices(const DeviceCatalog& catalog,
                                                       const SimulationRequest& request) {
    return std::make_unique<SimulatedDevices>(FindSimulatedModel(catalog, request.device_type), request);
}

}  // namespace tarnwick::ui

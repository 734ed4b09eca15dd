/*
 * Loads a DeviceCatalog into a shared pointer and answers two questions the window asks of it:
 * which models to list, and what identity and USB product ids a simulated mouse of one model
 * needs.
 */
#include "ui/engine_catalog.h"

#include "catalog/device_catalog.h"
#include "ui/engine_host.h"

namespace tarnwick::ui {

std::shared_ptr<DeviceCatalog> LoadEngineCatalog(const std::filesystem::path& program_folder,
                                                 const std::filesystem::path& skin_folder) {
    auto catalog = std::make_shared<DeviceCatalog>();
    catalog->Load(program_folder, skin_folder, nullptr);
    return catalog;
}

std::vector<ListedModel> ListModels(const DeviceCatalog& catalog) {
    std::vector<ListedModel> models;
    for (const DeviceEntry& entry : catalog.models())
        models.push_back(ListedModel{entry.name, entry.device_type, entry.image});
    return models;
}

SimulatedModel FindSimulatedModel(const DeviceCatalog& catalog, int device_type) {
    SimulatedModel found;
    // An empty catalogue gives an empty identity and both product ids 0.
    if (catalog.models().empty()) return found;
    const DeviceEntry* model = catalog.FindModel(device_type);
    // A device type of 0, or one the catalogue does not know, falls back to the first model.
    if (!model) model = &catalog.models().front();
    found.dev_id = model->dev_id;
    for (const DeviceEntry& mode : catalog.modes()) {
        if (mode.device_type != model->device_type) continue;
        // When the model entry has no identity, the first mode entry of the same type supplies
        // one.
        if (found.dev_id.empty()) found.dev_id = mode.dev_id;
        // Only a product id that is still 0 is replaced, so the first cable entry and the first
        // receiver entry with a nonzero pid win.
        if (mode.mode == kModeCable && found.cable_pid == 0) found.cable_pid = mode.pid;
        if (mode.mode == kModeReceiver && found.receiver_pid == 0) found.receiver_pid = mode.pid;
    }
    return found;
}

}  // namespace tarnwick::ui

// The catalogue behind a pointer and the few questions the window asks of it.
// Functions only read the catalogue; any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {
class DeviceCatalog;
}  // namespace tarnwick

namespace tarnwick::ui {

struct ListedModel;

std::shared_ptr<DeviceCatalog> LoadEngineCatalog(const std::filesystem::path& program_folder,
                                                 const std::filesystem::path& skin_folder);
std::vector<ListedModel> ListModels(const DeviceCatalog& catalog);
// What a simulated mouse of a model needs: its identity and the product ids of its cable and
// receiver modes (0: the simulator's defaults).
struct SimulatedModel {
    std::string dev_id;
    unsigned cable_pid = 0;
    unsigned receiver_pid = 0;
};
// The model of `device_type`, or the first model for 0 or an unknown type.
SimulatedModel FindSimulatedModel(const DeviceCatalog& catalog, int device_type);

}  // namespace tarnwick::ui

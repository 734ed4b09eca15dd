// The catalogue behind a pointer, and the few questions the tool asks of it (models and mode
// names). Functions only read the catalogue; any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {
class DeviceCatalog;
}

namespace tarnwick::cli {

struct ModelSummary {
    int device_type = 0;
    std::string name;
    std::string model;   // the description and database name
    std::string dev_id;  // the identity of its first mode
};

std::shared_ptr<DeviceCatalog> LoadCatalog(const std::filesystem::path& program_folder);
std::vector<ModelSummary> Models(const DeviceCatalog& catalog);
std::optional<ModelSummary> FindModel(const DeviceCatalog& catalog, int device_type);
// `desc` of the catalogue mode (e.g. "Cable"); empty when unknown.
std::string ModeDescription(const DeviceCatalog& catalog, int device_type, int mode);

}  // namespace tarnwick::cli

// The few questions the tool asks of the catalogue (models and mode names). Functions only read the
// catalogue; any thread.
#pragma once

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

std::vector<ModelSummary> Models(const DeviceCatalog& catalog);
std::optional<ModelSummary> FindModel(const DeviceCatalog& catalog, int device_type);
// `desc` of the catalogue mode (e.g. "Cable"); empty when unknown.
std::string ModeDescription(const DeviceCatalog& catalog, int device_type, int mode);

}  // namespace tarnwick::cli

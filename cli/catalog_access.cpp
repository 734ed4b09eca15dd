/*
 * Answers the tool's catalogue questions by scanning the catalogue's model and mode lists on each
 * call. Nothing is cached, so FindModel rebuilds the whole summary list to look up one type.
 */
#include "cli/catalog_access.h"

#include "catalog/device_catalog.h"

namespace tarnwick::cli {

std::vector<ModelSummary> Models(const DeviceCatalog& catalog) {
    std::vector<ModelSummary> models;
    for (const DeviceEntry& entry : catalog.models()) {
        ModelSummary summary{entry.device_type, entry.name, entry.device_attr, entry.dev_id};
        for (const DeviceEntry& mode : catalog.modes()) {
            // A model without its own dev_id takes the dev_id of its first mode in catalogue
            // order; a dev_id the model already has is kept.
            if (mode.device_type == entry.device_type && summary.dev_id.empty()) summary.dev_id = mode.dev_id;
        }
        models.push_back(summary);
    }
    return models;
}

std::optional<ModelSummary> FindModel(const DeviceCatalog& catalog, int device_type) {
    for (const ModelSummary& model : Models(catalog)) {
        if (model.device_type == device_type) return model;
    }
    return std::nullopt;
}

std::string ModeDescription(const DeviceCatalog& catalog, int device_type, int mode) {
    for (const DeviceEntry& entry : catalog.modes()) {
        if (entry.device_type == device_type && entry.mode == mode) return entry.desc;
    }
    return "";
}

}  // namespace tarnwick::cli

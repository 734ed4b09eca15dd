/*
 * Matches hot-plug interface paths and listed channel types against the catalogue's modes and
 * models. Paths are upper-cased and searched for the "VID_xxxx&PID_xxxx" text that IdentityPattern
 * builds for each mode. A hit on an arrival, or on the interface 2 node of a removal, becomes a
 * worker task code. ChooseListedType picks the device list's selection, and
 * RegisterCatalogIdentities rebuilds the registry from the catalogue.
 */
#include "device/worker/catalog_match.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "catalog/device_catalog.h"
#include "catalog/supported_identity.h"
#include "device/worker/device_task.h"

namespace tarnwick {
namespace {

constexpr char kCommandInterfaceSuffix[] = "&MI_02";

std::string UpperCase(std::string text) {
    // Upper-casing lets lower-case hexadecimal digits in a path still match; the cast to unsigned
    // char keeps std::toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The first mode whose pattern (plus `suffix`) occurs in the path; null when none does.
const DeviceEntry* FirstMatch(const std::vector<DeviceEntry>& modes, const std::string& upper_path,
                              const char* suffix) {
    for (const DeviceEntry& mode : modes) {
        if (upper_path.find(IdentityPattern(mode.vid, mode.pid) + suffix) != std::string::npos) return &mode;
    }
    return nullptr;
}

}  // namespace

std::string IdentityPattern(unsigned vendor_id, unsigned product_id) {
    char text[32];
    // Masking to 16 bits keeps each field at four digits: vendor 0x1A2B with product 0x3C gives
    // "VID_1A2B&PID_003C".
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", vendor_id & 0xFFFFu, product_id & 0xFFFFu);
    return text;
}

int MatchHotplug(const DeviceCatalog& catalog, const HotplugEvent& event, bool polling_enabled,
                 const InterfaceProbe& probe) {
    const std::string upper = UpperCase(event.interface_path);
    if (event.kind == HotplugKind::Arrival) {
        // Only the first matching mode counts, whatever its probe says.
        if (!FirstMatch(catalog.modes(), upper, "")) return 0;
        return probe && probe(event) ? task::kArrivalRead : 0;
    }
    // Removals are dropped while nothing is being polled, because no channel was found at the last
    // refresh.
    if (!polling_enabled) return 0;
    // The suffix limits a removal to the interface 2 node of a catalogued mode; other interfaces
    // of the same device going away queue nothing.
    return FirstMatch(catalog.modes(), upper, kCommandInterfaceSuffix) ? task::kRemovalRead : 0;
}

int ChooseListedType(int requested, const std::vector<int>& channel_types, const DeviceCatalog& catalog) {
    const auto is_model = [&](int type) { return catalog.FindModel(type) != nullptr; };
    const bool has_requested =
        std::find(channel_types.begin(), channel_types.end(), requested) != channel_types.end();
    if (has_requested && is_model(requested)) return requested;
    const auto first = std::find_if(channel_types.begin(), channel_types.end(), is_model);
    // Example: requested 7 with channel types {3, 5}, where only 5 is a model, gives 5; with
    // neither a model, 7 comes back even though it is not listed.
    return first != channel_types.end() ? *first : requested;
}

void RegisterCatalogIdentities(const DeviceCatalog& catalog, IdentityRegistry& registry) {
    // Clearing first drops identities of modes that the catalogue no longer holds.
    registry.ClearIdentities();
    catalog.RegisterIdentities(registry);
}

}  // namespace tarnwick

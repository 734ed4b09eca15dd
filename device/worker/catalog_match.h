// The decisions of discovery that look at the catalogue: which task a hot-plug event asks
// for, which listed device becomes the selection, and the identities handed to the device
// manager. Kept apart from the transport headers so that only this file sees the catalogue
// records. Pure functions over the catalogue; usable from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/hotplug.h"

namespace tarnwick {

class DeviceCatalog;
class IdentityRegistry;

// Opens the interface an arrival names and says whether it is a command collection.
using InterfaceProbe = std::function<bool(const HotplugEvent& event)>;

// "VID_xxxx&PID_xxxx" with four upper-case hexadecimal digits each.
std::string IdentityPattern(unsigned vendor_id, unsigned product_id);

// The task a hot-plug event asks for: 2 for an arrival whose first matching catalogue mode
// passes the probe, 3 for the removal of interface 2 of a catalogued device while polling is
// enabled, 0 for anything else.
int MatchHotplug(const DeviceCatalog& catalog, const HotplugEvent& event, bool polling_enabled,
                 const InterfaceProbe& probe);

// The device list's selection among the listed channel types: the requested type when it is a
// catalogued model with a channel, else the first channel type that is a catalogued model, else
// the requested type.
int ChooseListedType(int requested, const std::vector<int>& channel_types, const DeviceCatalog& catalog);

// Empties the registry and hands it every mode's identity.
void RegisterCatalogIdentities(const DeviceCatalog& catalog, IdentityRegistry& registry);

}  // namespace tarnwick

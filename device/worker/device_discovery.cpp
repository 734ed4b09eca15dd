/*
 * Finds the supported devices that are present and drives what the window shows for them.
 * SelectAndLoad rebuilds identities and channels, loads the stored type's description, optionally
 * pauses, then calls RefreshDevices. RefreshDevices re-enumerates, fills the view through
 * ListDevices and sets the window state through ShowConnection. Both read the selected type from
 * the registry into the shared worker state, and ListDevices may then replace it with the type it
 * chooses. ProbeCommandInterface, used for arrivals, decides whether a path is the command
 * collection.
 */
#include "device/worker/device_discovery.h"

#include <algorithm>
#include <chrono>

#include "app/app_registry.h"
#include "app/text_ids.h"
#include "catalog/device_description.h"
#include "device/hid_backend.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_task.h"
#include "device/worker/device_view.h"
#include "device/worker/worker_context.h"
#include "store/config_store.h"

namespace tarnwick {
bool ProbeCommandInterface(HidBackend& backend, const std::string& backend_path) {
    // One node may carry several top-level collections; hidapi lists each with the same path.
    const std::vector<HidDeviceInfo> interfaces = backend.Enumerate();
    const bool command = std::any_of(interfaces.begin(), interfaces.end(), [&](const HidDeviceInfo& info) {
        return info.path == backend_path && info.usage_page == kCommandUsagePage &&
               info.usage == kCommandUsage;
    });
    // Paths that are not the command collection are rejected without ever being opened.
    if (!command) return false;
    // A mouse we may not open is still a mouse: the refresh then says why it cannot be used.
    const HidOpenError error = backend.Open(backend_path).error;
    // Any other open error rejects the arrival, so MatchHotplug queues no task for it.
    return error == HidOpenError::kNone || error == HidOpenError::kPermissionDenied ||
           error == HidOpenError::kBusy;
}

int DeviceDiscovery::SelectAndLoad(int pause_ms) {
    WorkerParts& parts = context_.parts;
    const int type = parts.registry.ReadDeviceType();
    context_.state.selected_type = type;
    RegisterCatalogIdentities(parts.catalog, parts.manager);
    parts.manager.SetCurrentType(parts.manager.CurrentType());  // drops the cached channel
    parts.manager.CloseAll();
    // The same close, enumerate and open sequence runs again in RefreshDevices after the pause.
    parts.manager.Enumerate();
    parts.manager.SetOpen(true);
    LoadDescription(type);
    // Zero or less skips the wait; the start task passes 0 and the arrival task 1 ms.
    if (pause_ms > 0) parts.pause(std::chrono::milliseconds(pause_ms));
    return RefreshDevices();
}

int DeviceDiscovery::RefreshDevices() {
    WorkerParts& parts = context_.parts;
    const int type = parts.registry.ReadDeviceType();
    context_.state.selected_type = type;
    parts.manager.CloseAll();
    parts.manager.Enumerate();
    parts.manager.SetOpen(true);
    // The current type is cleared only while channels are listed. It is set back to the selected
    // type at once, so later exchanges use that type's channel.
    parts.manager.SetCurrentType(kNoDeviceType);
    const std::vector<HidChannel> channels = parts.manager.ListChannels();
    parts.manager.SetCurrentType(type);
    ListDevices(channels);
    const int kind = ShowConnection(!channels.empty());
    // Pop-ups are closed after every refresh, whether a device was found or not.
    parts.view.CloseTransientWindows();
    return kind;
}

void DeviceDiscovery::ListDevices(const std::vector<HidChannel>& channels) {
    DeviceView& view = context_.parts.view;
    view.SetAllDeviceState(kOnlineStateOffline);
    // Both the view and listed_online start all-offline, so a device missing from this enumeration
    // stays shown as offline.
    for (auto& entry : context_.state.listed_online) entry.second = kOnlineStateOffline;
    bool any = false;
    for (const HidChannel& channel : channels) {
        // Channels without a device type are not listed and do not count towards making a
        // selection.
        if (channel.device_type <= kNoDeviceType) continue;
        any = true;
        context_.SetDeviceState(channel.device_type, channel.mode, channel.online_state);
        view.SetDeviceVersion(channel.device_type, channel.release_number);
    }
    // With no typed channel, the previous selection and description are left as they were.
    if (!any) return;
    std::vector<int> types;
    for (const HidChannel& channel : channels) types.push_back(channel.device_type);
    const int chosen = ChooseListedType(context_.state.selected_type, types, context_.parts.catalog);
    view.SetSelectDevice(chosen);
    // The chosen type overrides the registry's type in the shared state. Its description is loaded
    // again here, which can be a second load after SelectAndLoad when the choice differs.
    context_.SelectType(chosen);
    LoadDescription(chosen);
}

int DeviceDiscovery::ShowConnection(bool any_channel) {
    WorkerState& state = context_.state;
    DeviceView& view = context_.parts.view;
    state.poll_enabled = any_channel;
    // Polling is enabled whenever the enumeration found any channel, even one that has no device
    // type.
    const int kind = any_channel ? context_.parts.manager.ConnectionKind() : kConnectionNone;
    state.device_present = kind != kConnectionNone;
    if (kind == kConnectionNone) {
        // A supported mouse that refused to open is never reported as "no device".
        const std::vector<RefusedInterface> refused = context_.parts.manager.RefusedInterfaces();
        // The label and the panel agree: the no-access text and panel when something was refused,
        // the no-device ones otherwise.
        view.SetStatusLabel(context_.Text(refused.empty() ? text::kStateNoDevice : text::kStateNoAccess));
        if (refused.empty())
            view.ShowNoDevice();
        else
            view.ShowNoAccess(refused);
        return kind;
    }
    // Only kConnectionReceiver shows the wireless text; every other kind except none shows wired.
    view.SetStatusLabel(
        context_.Text(kind == kConnectionReceiver ? text::kStateWireless : text::kStateWired));
    view.ShowDeviceList();
    return kind;
}

void DeviceDiscovery::LoadDescription(int device_type) {
    WorkerParts& parts = context_.parts;
    const DescriptionLoad found =
        parts.description.Load(parts.catalog, device_type, parts.program_folder, parts.store, parts.variant);
    // The load result is passed on unchecked; the view decides what a missing description means.
    parts.view.DescriptionLoaded(found);
}

}  // namespace tarnwick

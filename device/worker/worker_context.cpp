/*
 * Implements the context's helpers, which tie the worker state to the device manager, the store,
 * the registry and the view. They select a type, refresh pages from stored values, mark device
 * list entries, show firmware versions and set up profiles. ActiveMode asks the manager for the
 * current channel on every call, so the methods that use it follow whichever interface is active
 * at that moment. listed_online is written only through SetDeviceState and read by
 * OnlineDeviceCount.
 */
#include "device/worker/worker_context.h"

#include <algorithm>
#include <cstdio>

#include "app/app_registry.h"
#include "app/text_ids.h"
#include "base/number_text.h"
#include "catalog/device_description.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_view.h"
#include "device/worker/profile_setup.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

constexpr std::size_t kMajorDigits = 1;
constexpr std::size_t kMinorDigits = 2;

// "%s: V%s.%s": the label, the first character of the version and its last two characters.
std::string VersionLine(const std::string& label, const std::string& version) {
    // For example, "123" gives "label: V1.23" and a one-character "7" gives "label: V7.7", since
    // the last characters then overlap the first.
    const std::string major = version.substr(0, kMajorDigits);
    const std::string minor = version.substr(version.size() - std::min(version.size(), kMinorDigits));
    return label + ": V" + major + "." + minor;
}

std::string HexText(unsigned value) {
    char text[16];
    // Uppercase hex with no leading zeros: release 0x0123 becomes "123" and so shows as V1.23.
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace

// The value is written to the worker state, the manager and the registry, in that order.
void WorkerContext::SelectType(int device_type) {
    state.selected_type = device_type;
    parts.manager.SetCurrentType(device_type);
    parts.registry.WriteInt(kRegDeviceType, device_type);
}

int WorkerContext::ActiveMode() {
    const std::optional<HidChannel> channel = parts.manager.CurrentChannel();
    return channel ? channel->mode : -1;
}

// The macros page is refreshed only when asked; the DPI and lighting pages are always refreshed,
// each through its own helper.
void WorkerContext::RefreshPages(bool with_macros) {
    parts.view.RefreshPage(DevicePage::Buttons);
    if (with_macros) parts.view.RefreshPage(DevicePage::Macros);
    RefreshDpiPage();
    RefreshLightingPage();
}

void WorkerContext::RefreshDpiPage() {
    // The page shows the stored stage count and selection; notifications are compared with them.
    std::string count;
    std::string index;
    // The stored texts are parsed with ParseLeadingInt, so only the number at the start of each
    // value counts.
    parts.store.GetValue(state.active_profile, setting::kDpiCount, count);
    parts.store.GetValue(state.active_profile, setting::kDpiIndex, index);
    state.stage_count = ParseLeadingInt(count);
    state.selected_stage = ParseLeadingInt(index);
    parts.view.RefreshPage(DevicePage::Dpi);
}

void WorkerContext::RefreshLightingPage() {
    if (!parts.description.lighting_page()) return;
    EnsureLightRows(parts.store, state.active_profile, parts.description);
    // The page fills itself later, on the window thread; a write that follows at once (write-all
    // after a profile switch) must already send the profile's active mode.
    // (A mode without a row keeps the current effect, as the page then keeps showing one.)
    const std::int32_t active = parts.store.GetActiveLightMode(state.active_profile);
    LightRecord row;
    // light_effect changes only when the profile has a row for the stored mode.
    if (parts.store.GetLight(state.active_profile, active, row)) state.light_effect = active;
    parts.view.RefreshPage(DevicePage::Lighting);
}

// Acts only in receiver mode. The selected type is marked online every time; the status label and
// the unmatched entry are set only while link_up is false, and link_up is then set so they are not
// repeated.
void WorkerContext::HandleExchangeFailure() {
    if (ActiveMode() != kModeReceiver) return;
    parts.view.CloseTransientWindows();
    SetDeviceState(state.selected_type, kModeReceiver, kOnlineStateOnline);
    if (state.link_up) return;
    parts.view.SetStatusLabel(Text(text::kStateWireless));
    SetDeviceState(kUnmatchedDeviceType, kModeReceiver, kOnlineStateOnline);
    state.link_up = true;
}

// Without a release number, both lines keep their plain labels and neither firmware action is
// enabled.
void WorkerContext::ShowVersions() {
    VersionDisplay versions;
    versions.mouse_line = Text(text::kMouseFirmware);
    versions.receiver_line = Text(text::kReceiverFirmware);
    const int mode = ActiveMode();
    const std::optional<std::uint16_t> release = parts.manager.ReleaseNumberOfMode(mode);
    if (release) {
        const std::string version = HexText(*release);
        if (mode == kModeReceiver) {
            versions.receiver_line = VersionLine(versions.receiver_line, version);
            versions.receiver_action = Text(text::kUpToDate);
            versions.receiver_firmware_enabled = true;
        } else {
            // The mouse path also stores the hex text as mouse_firmware, which other code reads as
            // the current version.
            state.mouse_firmware = version;
            versions.mouse_line = VersionLine(versions.mouse_line, version);
            versions.mouse_action = Text(text::kUpToDate);
            versions.mouse_firmware_enabled = true;
        }
    }
    parts.view.ShowVersions(versions);
}

void WorkerContext::SetUpProfiles() {
    const ProfileSetUp set_up =
        tarnwick::SetUpProfiles(parts.store, parts.description, parts.variant, Text(text::kProfile));
    state.active_profile = set_up.active;
    parts.view.SetProfileTitle(set_up.name);
}

void WorkerContext::SetDeviceState(int device_type, int mode, int online_state) {
    state.listed_online[device_type] = online_state;
    parts.view.SetDeviceState(device_type, mode, online_state);
}

// Counts list entries whose state is anything but offline; types never passed to SetDeviceState
// are not counted.
int WorkerContext::OnlineDeviceCount() const {
    return static_cast<int>(
        std::count_if(state.listed_online.begin(), state.listed_online.end(),
                      [](const auto& entry) { return entry.second != kOnlineStateOffline; }));
}

}  // namespace tarnwick

// devices, read, show.
#include <cstdio>

#include "catalog/device_description.h"
#include "cli/catalog_access.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "cli/value_rules.h"
#include "device/hid_device_manager.h"

namespace tarnwick::cli {
namespace {

// Uppercase hex without a prefix, e.g. 418 gives "1A2". Sixteen bytes hold any int's hex digits
// and the terminator.
std::string HexText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// The model name is empty when the catalog has no model for the type. Callers pass mode -1 when no
// channel mode is known.
JsonValue DeviceJson(Session& session, int device_type, int mode) {
    const std::optional<ModelSummary> model = FindModel(session.catalog(), device_type);
    return JsonValue::MakeObject()
        .Set("type", device_type)
        .Set("model", model ? model->name : "")
        .Set("mode", mode)
        .Set("connection", ModeDescription(session.catalog(), device_type, mode));
}

}  // namespace

// Lists devices without connecting to any. An empty result goes through session.NotPresent instead
// of printing an empty array.
CommandResult RunDevices(Session& session, CommandArgs& args, JsonValue& out) {
    if (CommandResult checked = ExpectWords(args, 0, "devices"); !checked.ok()) return checked;
    const std::vector<Session::FoundDevice> found = session.Discover();
    if (found.empty()) return session.NotPresent("devices", "no supported device is present");
    JsonValue list = JsonValue::MakeArray();
    for (const Session::FoundDevice& device : found) {
        JsonValue item = DeviceJson(session, device.device_type, device.mode);
        // "online" is true only for kOnlineStateOnline. The raw state is kept beside it for other
        // values.
        item.Set("online", device.online_state == kOnlineStateOnline);
        item.Set("online_state", device.online_state);
        item.Set("identity", device.identity);
        // The release number is printed in hex (see HexText).
        item.Set("release", HexText(device.release_number));
        item.Set("product", device.product);
        list.Push(item);
    }
    out = JsonValue::MakeObject().Set("devices", list);
    return Success();
}

// Connects first, so the version lines come from what the engine showed on the view while
// connecting. With no current channel the mode is reported as -1.
CommandResult RunRead(Session& session, CommandArgs& args, JsonValue& out) {
    if (CommandResult checked = ExpectWords(args, 0, "read"); !checked.ok()) return checked;
    if (CommandResult connected = session.ConnectDevice("read"); !connected.ok()) return connected;
    const ProfileId profile = session.ActiveProfile();
    // A copy of the view's fields, taken under the view's lock.
    const ShownState shown = session.view().Shown();
    const std::optional<HidChannel> channel = session.manager().CurrentChannel();
    out = JsonValue::MakeObject()
              .Set("device", DeviceJson(session, session.device_type(), channel ? channel->mode : -1))
              .Set("sensor_code", session.SensorCode())
              .Set("highest_rate_index", session.HighestRateIndex())
              .Set("mouse_version", shown.versions.mouse_line)
              .Set("receiver_version", shown.versions.receiver_line)
              .Set("profile", ProfileJson(session.store(), profile, session.texts()))
              .Set("settings", SettingsJson(session.store(), profile))
              .Set("lighting", LightingJson(session.store(), profile, session.texts()));
    return Success();
}

// Reads only the model's store and never connects to a device. --profile is taken before
// ExpectWords so its value is not counted as a word. Without --profile the active profile is
// shown.
CommandResult RunShow(Session& session, CommandArgs& args, JsonValue& out) {
    std::optional<std::string> profile_text;
    std::string error;
    if (!args.TakeValue("--profile", profile_text, error)) return UsageError(error);
    if (CommandResult checked = ExpectWords(args, 0, "show [--profile N]"); !checked.ok()) return checked;
    int wanted = 0;
    if (profile_text) {
        // Only the range 1..2^30 is checked here. The profile must also exist in the store, which
        // is tested after the store is opened.
        if (CommandResult number = NumberArg(*profile_text, 1, 1 << 30, "--profile", wanted); !number.ok())
            return number;
    }
    if (CommandResult opened = session.OpenModelStore(); !opened.ok()) return opened;
    ConfigStore& store = session.store();
    const ProfileId profile = profile_text ? wanted : session.ActiveProfile();
    std::string name;
    if (!store.GetProfileName(profile, name))
        return UsageError("show: there is no profile " + std::to_string(profile));
    out = JsonValue::MakeObject()
              .Set("device", DeviceJson(session, session.device_type(), -1))
              .Set("profile", ProfileJson(store, profile, session.texts()))
              .Set("settings", SettingsJson(store, profile))
              .Set("buttons", ButtonsJson(store, profile, session.description(), session.texts()))
              .Set("lighting", LightingJson(store, profile, session.texts()))
              .Set("macros", MacrosJson(store, session.texts()));
    return Success();
}

}  // namespace tarnwick::cli

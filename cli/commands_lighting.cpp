// lighting MODE [...] and lighting reset: the lighting page's mode, brightness, speed and
// colour, stored in the profile's row for the mode and sent with task 8; the reset is task 17.
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "cli/value_rules.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "features/lighting/lighting_rules.h"
#include "store/config_store.h"

namespace tarnwick::cli {
namespace {

using lighting::kFeatureBrightness;
using lighting::kFeatureColourPicker;
using lighting::kFeatureColourSlots;
using lighting::kFeatureSpeed;
using lighting::kMaxLevel;
using lighting::kSlotCount;
// Shared by every usage error and by the word-count check of this command.
constexpr char kLightingUsage[] =
    "lighting MODE [--brightness B] [--speed S] [--colour RRGGBB] [--slot K] | lighting reset";

// Each optional stays empty when its flag is absent, and only the filled ones change the stored
// row.
struct LightingPlan {
    int mode = 0;
    std::optional<int> brightness;
    std::optional<int> speed;
    std::optional<std::uint32_t> colour;
    std::optional<int> slot;
};

// An absent flag succeeds and leaves `level` empty. --slot starts at 1 and the levels at 0, so
// "--slot 0" is refused while "--brightness 0" is accepted.
CommandResult TakeLevel(CommandArgs& args, const std::string& flag, int high, std::optional<int>& level) {
    std::optional<std::string> text;
    std::string error;
    if (!args.TakeValue(flag, text, error)) return UsageError(error);
    if (!text) return Success();
    int value = 0;
    if (CommandResult r = NumberArg(*text, flag == "--slot" ? 1 : 0, high, flag, value); !r.ok()) return r;
    level = value;
    return Success();
}

// All flags are taken before the word check, so exactly one word, the mode, must remain. The
// mode's range is checked here, but whether it exists is checked against the store after
// connecting.
CommandResult Plan(CommandArgs& args, LightingPlan& plan) {
    if (CommandResult r = TakeLevel(args, "--brightness", kMaxLevel, plan.brightness); !r.ok()) return r;
    if (CommandResult r = TakeLevel(args, "--speed", kMaxLevel, plan.speed); !r.ok()) return r;
    if (CommandResult r = TakeLevel(args, "--slot", kSlotCount, plan.slot); !r.ok()) return r;
    std::optional<std::string> colour_text;
    std::string error;
    // Both spellings are read into the same optional.
    if (!args.TakeValue("--colour", colour_text, error) || !args.TakeValue("--color", colour_text, error))
        return UsageError(error);
    if (colour_text) {
        plan.colour = ParseRgb(*colour_text);
        if (!plan.colour) return UsageError("--colour must be RRGGBB, not \"" + *colour_text + "\"");
    }
    // A slot only chooses where the colour goes, so --slot without a colour is a usage error.
    if (plan.slot && !plan.colour) return UsageError("--slot needs --colour");
    if (CommandResult r = ExpectWords(args, 1, kLightingUsage); !r.ok()) return r;
    return NumberArg(args.rest()[0], 0, 255, "lighting mode", plan.mode);
}

// The page shows each control only for modes with its feature bit; the same rule refuses here.
CommandResult CheckFeatures(const LightingPlan& plan, const LightRecord& row, const std::string& command) {
    // Builds the refusal that names the mode and the missing control.
    const auto missing = [&](const char* what) {
        return Refused(command + ": mode " + std::to_string(plan.mode) + " has no " + what + " setting");
    };
    if (plan.brightness && !(row.config_func & kFeatureBrightness)) return missing("brightness");
    if (plan.speed && !(row.config_func & kFeatureSpeed)) return missing("speed");
    if (plan.colour && !(row.config_func & kFeatureColourPicker)) return missing("colour");
    if (plan.slot && !(row.config_func & kFeatureColourSlots)) return missing("colour slot");
    return Success();
}

// The colour goes to the checked slot (the first one unless --slot says otherwise), by the
// page's rule: the seven slots then become the row's colours.
void ApplyColour(const LightingPlan& plan, LightRecord& row) {
    // The row's stored colours seed the slots. --slot K targets index K-1, so "--slot 3" is index
    // 2 and no --slot is index 0.
    lighting::SlotColours slot_colours{};
    for (std::size_t i = 0; i < slot_colours.size(); ++i)
        slot_colours[i] = static_cast<std::uint32_t>(row.color_values[i]);
    row = lighting::ApplyColour(row, *plan.colour, slot_colours, plan.slot.value_or(1) - 1);
}

// Only connects and runs task kRestoreLighting; this function changes nothing in the store itself.
// The output is read from the store after the task.
CommandResult Reset(Session& session, JsonValue& out) {
    if (CommandResult connected = session.ConnectDevice("lighting reset"); !connected.ok()) return connected;
    if (!session.description().lighting_page()) return Refused("lighting reset: this model has no lighting");
    if (CommandResult sent = session.RunTask(task::kRestoreLighting, "lighting reset"); !sent.ok())
        return sent;
    out = LightingJson(session.store(), session.ActiveProfile(), session.texts());
    out.Set("task", task::kRestoreLighting);
    return Success();
}

}  // namespace

CommandResult RunLighting(Session& session, CommandArgs& args, JsonValue& out) {
    // Reset is matched only as the sole word. "lighting reset --speed 3" goes to Plan instead,
    // where "reset" fails as a mode number.
    if (args.rest().size() == 1 && args.rest()[0] == "reset") return Reset(session, out);
    LightingPlan plan;
    if (CommandResult planned = Plan(args, plan); !planned.ok()) return planned;
    const std::string command = "lighting " + std::to_string(plan.mode);

    if (CommandResult connected = session.ConnectDevice(command); !connected.ok()) return connected;
    if (!session.description().lighting_page()) return Refused(command + ": this model has no lighting");
    ConfigStore& store = session.store();
    const ProfileId profile = session.ActiveProfile();
    LightRecord row;
    // The profile has no stored row for the mode, so the model is taken not to offer it.
    if (!store.GetLight(profile, plan.mode, row))
        return UsageError(command + ": this model offers no lighting mode " + std::to_string(plan.mode));
    if (CommandResult checked = CheckFeatures(plan, row, command); !checked.ok()) return checked;

    store.SetActiveLightMode(profile, plan.mode);
    session.worker().SetCurrentLightEffect(plan.mode);
    // Only the options that were given overwrite the row. A colour is applied last, through the
    // slot rule.
    if (plan.brightness) row.brightness = *plan.brightness;
    if (plan.speed) row.speed = *plan.speed;
    if (plan.colour) ApplyColour(plan, row);
    // Saves the edited row under the mode, and task kWriteLighting runs only after the save
    // succeeds.
    if (!store.UpdateLight(plan.mode, row))
        return Failure(ExitStatus::kDeviceFailed, command + ": the store refused the change");
    if (CommandResult sent = session.RunTask(task::kWriteLighting, command); !sent.ok()) return sent;
    out = LightingJson(store, profile, session.texts());
    out.Set("task", task::kWriteLighting);
    return Success();
}

}  // namespace tarnwick::cli

// set ... and reset dpi | factory: the performance page's settings, stored under the active
// profile and then sent with the matching task.
#include <functional>
#include <map>

#include "base/number_text.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "cli/value_rules.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick::cli {
namespace {

// Stages run 0..kLastStage, so kDpiStageCount stages in all.
constexpr int kLastStage = setting::kDpiStageCount - 1;
// This range only bounds parsing. The stored DPI is whatever SnapTypedDpi returns for the sensor
// and variant.
constexpr int kMaxTypedDpi = 1000000;
// The only lift-off values NumberArg lets through are 1 and 2.
constexpr int kLodShort = 1;
constexpr int kLodLong = 2;
// Bit weights of the three sensor switches, added together into one flag by PlanSensor.
constexpr int kSensorFirst = 4;
constexpr int kSensorSecond = 8;
constexpr int kSensorThird = 16;
constexpr char kSetUsage[] =
    "set dpi-stage S DPI | dpi-count N | dpi-index S | dpi-colour S RRGGBB | report-rate HZ | lod 1|2 | "
    "sensor A B C | sleep SECONDS | wake-on-move 0|1 | lights-off-moving 0|1 | response-time N";

// A checked `set` request: what to store, in which order, and the task that sends it. `apply`
// runs after the device was read (it may refuse by the mouse's capabilities) and before the task.
struct SetPlan {
    // The setting word, for example "lod". It is used in the connection's command text and as the
    // output's "setting", which Send later reads back.
    std::string name;
    // Holds the parsed values by capture. It runs only after ConnectDevice succeeded and fills
    // out, stores, then sends. A refusal here leaves the store untouched.
    std::function<CommandResult(Session&, JsonValue&)> apply;
};

// Writes the value as decimal text under the profile active at call time, and returns the store's
// own success flag.
bool Store(Session& session, const std::string& key, int value) {
    return session.store().SetValue(session.ActiveProfile(), key, DecimalText(value));
}

// Stops at the first refused key, and keys written before it stay stored. For dpi-count, a refused
// kDpiFlag leaves kDpiCount written and kDpiIndex unwritten.
CommandResult StoreAll(Session& session, const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [key, value] : values) {
        if (!Store(session, key, value))
            return Failure(ExitStatus::kDeviceFailed, "set: the store refused " + key);
    }
    return Success();
}

// The command text comes from out's "setting", for example "set lod". RunSet puts that key into
// out before apply runs, and every apply calls Send only after that.
CommandResult Send(Session& session, int task, JsonValue& out) {
    out.Set("task", task);
    return session.RunTask(task, "set " + out.Get("setting"));
}

CommandResult BoolArg(const std::string& text, const std::string& what, int& value) {
    return NumberArg(text, 0, 1, what, value);
}

// Both words are parsed before any connection. Snapping happens inside apply, because SensorCode
// is read from the session after the device was read.
CommandResult PlanDpiStage(const std::vector<std::string>& words, SetPlan& plan) {
    int stage = 0;
    int typed = 0;
    if (CommandResult r = NumberArg(words[1], 0, kLastStage, "stage", stage); !r.ok()) return r;
    if (CommandResult r = NumberArg(words[2], -kMaxTypedDpi, kMaxTypedDpi, "DPI", typed); !r.ok()) return r;
    plan.apply = [stage, typed](Session& session, JsonValue& out) {
        const int dpi =
            SnapTypedDpi(static_cast<std::uint16_t>(session.SensorCode()), session.variant(), typed);
        out.Set("stage", stage).Set("typed", typed).Set("dpi", dpi);
        // Stores the snapped value, not the typed one. The output carries both, so the difference
        // stays visible.
        if (CommandResult r = StoreAll(session, {{setting::DpiGroupValue(stage), dpi}}); !r.ok()) return r;
        return Send(session, task::kWriteDpiStages, out);
    };
    return Success();
}

// Counts 1..kDpiStageCount are accepted. The stored index is then pulled back inside the new
// count.
CommandResult PlanDpiCount(const std::vector<std::string>& words, SetPlan& plan) {
    int count = 0;
    if (CommandResult r = NumberArg(words[1], 1, setting::kDpiStageCount, "stage count", count); !r.ok())
        return r;
    plan.apply = [count](Session& session, JsonValue& out) {
        ConfigStore& store = session.store();
        // The currently stored selection for the active profile. Example: index 4 with a new count
        // of 3 becomes 2.
        int index = StoredInt(store, session.ActiveProfile(), setting::kDpiIndex);
        // A selected stage beyond the new count moves to the last stage still in use.
        if (index >= count) index = count - 1;
        out.Set("count", count).Set("index", index);
        // kDpiFlag receives the same number as kDpiCount. The three keys are written in the order
        // count, flag, index.
        if (CommandResult r = StoreAll(
                session,
                {{setting::kDpiCount, count}, {setting::kDpiFlag, count}, {setting::kDpiIndex, index}});
            !r.ok())
            return r;
        // The worker is given the new count and index before the stage write is queued.
        session.worker().SetShownStages(count, index);
        return Send(session, task::kWriteDpiStages, out);
    };
    return Success();
}

CommandResult PlanDpiIndex(const std::vector<std::string>& words, SetPlan& plan) {
    int stage = 0;
    if (CommandResult r = NumberArg(words[1], 0, kLastStage, "stage", stage); !r.ok()) return r;
    plan.apply = [stage](Session& session, JsonValue& out) {
        const int count = StoredInt(session.store(), session.ActiveProfile(), setting::kDpiCount);
        // Refused when the stage is not below the stored count. With 3 stages in use, "dpi-index
        // 4" gives "stage 4 is not in use (3 stages are)".
        if (stage >= count) {
            return Refused("set dpi-index: stage " + std::to_string(stage) + " is not in use (" +
                           std::to_string(count) + " stages are)");
        }
        // Compares with the stage the worker holds as selected, not with the stored index. A stage
        // that is stored but not selected on the mouse is therefore still sent.
        const bool changed = session.worker().context().state.selected_stage != stage;
        out.Set("index", stage).Set("sent", changed);
        if (CommandResult r = StoreAll(session, {{setting::kDpiIndex, stage}}); !r.ok()) return r;
        // Choosing the stage already selected only stores it, as on the page.
        if (!changed) return Success();
        session.worker().SetShownStages(count, stage);
        return Send(session, task::kWriteDpiStages, out);
    };
    return Success();
}

CommandResult PlanDpiColour(const std::vector<std::string>& words, SetPlan& plan) {
    int stage = 0;
    if (CommandResult r = NumberArg(words[1], 0, kLastStage, "stage", stage); !r.ok()) return r;
    // A malformed colour is a usage error before any connection.
    const std::optional<std::uint32_t> colour = ParseRgb(words[2]);
    if (!colour)
        return UsageError("colour must be RRGGBB (six hexadecimal digits), not \"" + words[2] + "\"");
    // The palette returns 0 for "no colour chosen", so the page can never store black.
    if (*colour == 0)
        return Refused("set dpi-colour: 000000 means no colour to the palette and is not stored");
    plan.apply = [stage, colour](Session& session, JsonValue& out) {
        out.Set("stage", stage).Set("colour", RgbText(*colour));
        // The 24-bit colour is stored as its int value under the stage's colour key.
        if (CommandResult r = StoreAll(session, {{setting::DpiGroupRgb(stage), static_cast<int>(*colour)}});
            !r.ok())
            return r;
        return Send(session, task::kWriteDpiColours, out);
    };
    return Success();
}

CommandResult PlanReportRate(const std::vector<std::string>& words, SetPlan& plan) {
    // Any number that RateOfHz does not know, for example 300, fails before connecting, as does
    // any text that is not a number.
    const std::optional<int> hz = ParseNumber(words[1]);
    const std::optional<ReportRate> rate = hz ? RateOfHz(*hz) : std::nullopt;
    if (!rate)
        return UsageError("report rate must be 125, 250, 500, 1000, 2000, 4000 or 8000 Hz, not \"" +
                          words[1] + "\"");
    plan.apply = [rate](Session& session, JsonValue& out) {
        // Fast rates need the device's highest rate index to be the 8000 Hz one. That is known
        // only after the read, so this check lives in apply.
        if (rate->fast && session.HighestRateIndex() != kRateIndex8000)
            return Refused("set report-rate: this mouse offers 125 to 1000 Hz only");
        out.Set("hz", rate->hz).Set("code", rate->code);
        // The same code is stored under both the cable and the wireless report-rate keys.
        if (CommandResult r = StoreAll(
                session, {{setting::kReportRate, rate->code}, {setting::kReportRateWireless, rate->code}});
            !r.ok())
            return r;
        return Send(session, task::kWriteReportRate, out);
    };
    return Success();
}

CommandResult PlanLod(const std::vector<std::string>& words, SetPlan& plan) {
    int lod = 0;
    if (CommandResult r = NumberArg(words[1], kLodShort, kLodLong, "lift-off distance", lod); !r.ok())
        return r;
    plan.apply = [lod](Session& session, JsonValue& out) {
        out.Set("lod", lod);
        if (CommandResult r = StoreAll(session, {{setting::kLiftoffHeight, lod}}); !r.ok()) return r;
        return Send(session, task::kWriteLiftOff, out);
    };
    return Success();
}

CommandResult PlanSensor(const std::vector<std::string>& words, SetPlan& plan) {
    int a = 0;
    int b = 0;
    int c = 0;
    if (CommandResult r = BoolArg(words[1], "first sensor switch", a); !r.ok()) return r;
    if (CommandResult r = BoolArg(words[2], "second sensor switch", b); !r.ok()) return r;
    if (CommandResult r = BoolArg(words[3], "third sensor switch", c); !r.ok()) return r;
    // Example: "sensor 1 0 1" gives 4 + 16 = 20. Possible flags range from 0 to 28.
    const int flag = kSensorFirst * a + kSensorSecond * b + kSensorThird * c;
    plan.apply = [flag](Session& session, JsonValue& out) {
        out.Set("sensor_flag", flag);
        if (CommandResult r = StoreAll(session, {{setting::kSensorFlag, flag}}); !r.ok()) return r;
        // The sensor flag goes out with the lift-off task, not with a task of its own.
        return Send(session, task::kWriteLiftOff, out);
    };
    return Success();
}

// Shared by sleep, wake-on-move, lights-off-moving and response-time. The value is already
// validated, and each of them sends kWritePower.
CommandResult PlanPower(const std::string& key, int value, SetPlan& plan, const std::string& label) {
    plan.apply = [key, value, label](Session& session, JsonValue& out) {
        out.Set(label, value);
        if (CommandResult r = StoreAll(session, {{key, value}}); !r.ok()) return r;
        return Send(session, task::kWritePower, out);
    };
    return Success();
}

CommandResult PlanSleep(const std::vector<std::string>& words, Variant variant, SetPlan& plan) {
    const std::optional<int> seconds = ParseNumber(words[1]);
    // Converts seconds into stored units for the variant. It yields nullopt for a time the variant
    // does not offer, and the error then lists every offered choice.
    const std::optional<int> units = seconds ? SleepUnitsOfSeconds(*seconds, variant) : std::nullopt;
    if (!units) {
        std::string choices;
        for (int choice : SleepChoicesInSeconds(variant)) choices += " " + std::to_string(choice);
        return UsageError("sleep time must be one of" + choices + " seconds, not \"" + words[1] + "\"");
    }
    return PlanPower(setting::kSleepLight, *units, plan, "sleep_units");
}

CommandResult PlanResponseTime(const std::vector<std::string>& words, SetPlan& plan) {
    const std::optional<int> typed = ParseNumber(words[1]);
    // A number outside kMinResponseTime..kMaxResponseTime is clamped to the nearer end, not
    // refused. Only non-numbers fail here.
    if (!typed) return UsageError("response time must be a number, not \"" + words[1] + "\"");
    // The page bounds the typed number instead of refusing it.
    return PlanPower(setting::kButtonRespondTime, ClampInt(*typed, kMinResponseTime, kMaxResponseTime), plan,
                     "response_time");
}

struct SetEntry {
    // Example: "dpi-colour 2 FF0000" is 3 words.
    std::size_t words;  // the setting's name included
    // Receives every word plus the variant. Only sleep uses the variant.
    std::function<CommandResult(const std::vector<std::string>&, Variant, SetPlan&)> plan;
};

// Built once, on first use, as a function-local static. Lookup is by the exact setting word.
const std::map<std::string, SetEntry>& SetEntries() {
    static const std::map<std::string, SetEntry> entries = {
        {"dpi-stage", {3, [](const auto& w, Variant, SetPlan& p) { return PlanDpiStage(w, p); }}},
        {"dpi-count", {2, [](const auto& w, Variant, SetPlan& p) { return PlanDpiCount(w, p); }}},
        {"dpi-index", {2, [](const auto& w, Variant, SetPlan& p) { return PlanDpiIndex(w, p); }}},
        {"dpi-colour", {3, [](const auto& w, Variant, SetPlan& p) { return PlanDpiColour(w, p); }}},
        {"report-rate", {2, [](const auto& w, Variant, SetPlan& p) { return PlanReportRate(w, p); }}},
        {"lod", {2, [](const auto& w, Variant, SetPlan& p) { return PlanLod(w, p); }}},
        {"sensor", {4, [](const auto& w, Variant, SetPlan& p) { return PlanSensor(w, p); }}},
        {"sleep", {2, [](const auto& w, Variant v, SetPlan& p) { return PlanSleep(w, v, p); }}},
        {"wake-on-move",
         {2,
          [](const auto& w, Variant, SetPlan& p) {
              int on = 0;
              if (CommandResult r = BoolArg(w[1], "wake-on-move", on); !r.ok()) return r;
              return PlanPower(setting::kMoveWakeup, on, p, "wake_on_move");
          }}},
        {"lights-off-moving",
         {2,
          [](const auto& w, Variant, SetPlan& p) {
              int on = 0;
              if (CommandResult r = BoolArg(w[1], "lights-off-moving", on); !r.ok()) return r;
              return PlanPower(setting::kMoveCloseLight, on, p, "lights_off_moving");
          }}},
        {"response-time", {2, [](const auto& w, Variant, SetPlan& p) { return PlanResponseTime(w, p); }}},
    };
    return entries;
}

}  // namespace

// Runs in this order: options, lookup, exact word count, then planning (parsing only), connection
// and apply. A usage error therefore never reaches the device.
CommandResult RunSet(Session& session, CommandArgs& args, JsonValue& out) {
    if (const std::string flag = args.UnknownFlag(); !flag.empty())
        return UsageError("unknown option " + flag + "; usage: " + kSetUsage);
    const std::vector<std::string>& words = args.rest();
    if (words.empty()) return UsageError(std::string("usage: ") + kSetUsage);
    const auto found = SetEntries().find(words[0]);
    if (found == SetEntries().end())
        return UsageError("unknown setting \"" + words[0] + "\"; usage: " + kSetUsage);
    if (words.size() != found->second.words) return UsageError(std::string("usage: ") + kSetUsage);
    SetPlan plan;
    plan.name = words[0];
    if (CommandResult planned = found->second.plan(words, session.variant(), plan); !planned.ok())
        return planned;

    if (CommandResult connected = session.ConnectDevice("set " + plan.name); !connected.ok())
        return connected;
    // "setting" must be in out before apply, because Send builds its command text from it.
    out = JsonValue::MakeObject().Set("setting", plan.name).Set("profile", session.ActiveProfile());
    return plan.apply(session, out);
}

// Exactly one word is accepted, "dpi" or "factory". Anything else is a usage error before
// connecting.
CommandResult RunReset(Session& session, CommandArgs& args, JsonValue& out) {
    if (CommandResult checked = ExpectWords(args, 1, "reset dpi | factory"); !checked.ok()) return checked;
    const std::string what = args.rest()[0];
    if (what != "dpi" && what != "factory") return UsageError("usage: reset dpi | factory");
    if (CommandResult connected = session.ConnectDevice("reset " + what); !connected.ok()) return connected;
    int task = task::kRestoreDpi;
    if (what == "factory") {
        // The settings page empties the read-once set so the next read asks the mouse again.
        session.worker().ForgetReadDevices();
        task = task::kFactoryReset;
    }
    // If the task fails, its result is returned with no output. Otherwise the settings are read
    // from the store after the task, for the profile active at that point.
    CommandResult sent = session.RunTask(task, "reset " + what);
    if (!sent.ok()) return sent;
    const ProfileId profile = session.ActiveProfile();
    out = JsonValue::MakeObject()
              .Set("reset", what)
              .Set("task", task)
              .Set("profile", profile)
              .Set("settings", SettingsJson(session.store(), profile));
    return Success();
}

}  // namespace tarnwick::cli

// button CODE ... and button reset-all: the key page's assignments, including its protected
// first button, stored for the active profile and sent with task 6.
#include <map>

#include "app/text_ids.h"
#include "catalog/device_description.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "cli/value_rules.h"
#include "device/key_tables.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "features/keys/key_function_model.h"
#include "features/keys/key_names.h"
#include "features/keys/key_page_rules.h"
#include "features/keys/selector_items.h"
#include "features/macros/macro_capacity.h"
#include "store/config_store.h"

namespace tarnwick::cli {
namespace {

// The macro_value stored with keygroup::kDisabled when a button is disabled, next to the kDisable
// text as its description.
constexpr int kDisabledValue = 1;
// One usage string for the whole command: every usage error in this file quotes it, and it is
// passed to each ExpectWords call.
constexpr char kButtonUsage[] =
    "button CODE mouse N | key NAME [--ctrl] [--shift] [--alt] [--win] | media N | macro ID | dpi N | "
    "special N | repeat A B | shortcut N | disable | reset; button reset-all";

// What a `button` command asks for, checked before anything is stored.
struct ButtonPlan {
    // The second word of the command line (mouse, key, macro, reset, ...). It also goes into the
    // "button CODE ACTION" prefix of every later message.
    std::string action;
    int key_code = 0;
    KeyFunction row;           // the row to save (reset: macro_type 1, macro_value 0)
    int selector_text = 0;     // language text of the row's description, or 0
    std::string literal_text;  // the description when it is not a language text
    // Set only by the macro action. It turns on the existence and capacity checks in RunButton and
    // the SetPendingMacro call before the task.
    bool macro = false;
    // Cleared only by reset. Reset is therefore allowed on the protected first button, and a
    // non-positive SaveKeyFunction result is not treated as a failure for it.
    bool protected_check = true;
};

// Parses the function number (1..255) and looks it up in the selector group. A number the group
// does not list is refused with every value the group offers, e.g. "mouse 9 is not offered; choose
// one of 1 2 3". The literal description is copied only when the item has one.
CommandResult PlanSelector(int group, const std::string& value_text, ButtonPlan& plan) {
    int value = 0;
    if (CommandResult r = NumberArg(value_text, 1, 255, "function number", value); !r.ok()) return r;
    const std::optional<keys::SelectorItem> item = keys::FindSelectorItem(group, value);
    if (!item) {
        std::string offered;
        for (const keys::SelectorItem& candidate : keys::SelectorItems(group))
            offered += " " + std::to_string(candidate.value);
        return UsageError(plan.action + " " + value_text + " is not offered; choose one of" + offered);
    }
    plan.row.macro_type = group;
    plan.row.macro_value = value;
    plan.selector_text = item->text;
    if (item->literal) plan.literal_text = item->literal;
    return Success();
}

// The modifier flags are taken out of args before ExpectWords runs, so they are neither counted as
// words nor rejected as unknown flags. The three words left must be CODE key NAME.
CommandResult PlanKey(CommandArgs& args, ButtonPlan& plan) {
    keys::KeyPanelToggles toggles;
    toggles.shift = args.TakeFlag("--shift");
    toggles.ctrl = args.TakeFlag("--ctrl");
    toggles.win = args.TakeFlag("--win");
    toggles.alt = args.TakeFlag("--alt");
    if (CommandResult r = ExpectWords(args, 3, kButtonUsage); !r.ok()) return r;
    const std::optional<keys::NamedKey> key = keys::FindKey(args.rest()[2]);
    if (!key) return UsageError("unknown key name \"" + args.rest()[2] + "\" (see tarnwick-cli --help)");
    // Combines the toggles with the key's name and HID usage into the usage, modifier bits and
    // description to store. An empty result means the key has no HID usage.
    const std::optional<keys::KeyPanelAssignment> assignment =
        keys::ComposeKeyPanel(toggles, key->name, VirtualKeyToHid(key->virtual_key));
    if (!assignment) return UsageError("key " + key->name + " has no HID usage; nothing to store");
    plan.row.macro_type = keygroup::kKeyboard;
    plan.row.macro_value = assignment->usage;
    plan.row.macro_value2 = assignment->bits;
    plan.literal_text = assignment->description;
    return Success();
}

// The caller has already checked for exactly four words. Text that is not a number is refused, but
// a number outside a field's range is passed through ClampRepeat and stored as that result.
CommandResult PlanRepeat(const std::vector<std::string>& words, ButtonPlan& plan) {
    const std::optional<int> first = ParseNumber(words[2]);
    const std::optional<int> second = ParseNumber(words[3]);
    if (!first || !second) return UsageError("repeat takes two numbers: A (5..255) and B (0..255)");
    // The repeat panel's fields bound what is typed instead of refusing it.
    plan.row.macro_type = keygroup::kRepeat;
    plan.row.macro_value = keys::ClampRepeat(keys::RepeatField::First, *first);
    plan.row.macro_value2 = keys::ClampRepeat(keys::RepeatField::Second, *second);
    plan.selector_text = text::kRapidFireTitle;
    return Success();
}

// Dispatches on the action word, and each branch checks its own word count: selectors and macro
// need 3 words, repeat 4, and disable and reset 2. `words` is a copy taken before PlanKey removes
// any flags.
CommandResult PlanAction(CommandArgs& args, ButtonPlan& plan) {
    const std::vector<std::string> words = args.rest();
    // "button CODE" alone, with no action, ends here.
    if (words.size() < 2) return UsageError(std::string("usage: ") + kButtonUsage);
    plan.action = words[1];
    const std::string& action = plan.action;
    static const std::map<std::string, int> kSelectors = {{"mouse", keygroup::kMouse},
                                                          {"media", keygroup::kMedia},
                                                          {"dpi", keygroup::kDpi},
                                                          {"special", keygroup::kSpecial},
                                                          {"shortcut", keygroup::kShortcut}};
    if (const auto selector = kSelectors.find(action); selector != kSelectors.end()) {
        if (CommandResult r = ExpectWords(args, 3, kButtonUsage); !r.ok()) return r;
        return PlanSelector(selector->second, words[2], plan);
    }
    if (action == "key") return PlanKey(args, plan);
    if (action == "macro") {
        if (CommandResult r = ExpectWords(args, 3, kButtonUsage); !r.ok()) return r;
        // Only the range 1..2^30 is checked here. Whether the macro exists is checked in RunButton
        // after the device is connected.
        if (CommandResult r = NumberArg(words[2], 1, 1 << 30, "macro id", plan.row.macro_value); !r.ok())
            return r;
        plan.row.macro_type = keygroup::kMacro;
        plan.macro = true;
        return Success();
    }
    if (action == "repeat") {
        if (CommandResult r = ExpectWords(args, 4, kButtonUsage); !r.ok()) return r;
        return PlanRepeat(words, plan);
    }
    // The word-count check runs before the action is matched, so "button 3 foo bar" gets a
    // word-count usage error rather than "unknown button action".
    if (CommandResult r = ExpectWords(args, 2, kButtonUsage); !r.ok()) return r;
    if (action == "disable") {
        plan.row.macro_type = keygroup::kDisabled;
        plan.row.macro_value = kDisabledValue;
        plan.selector_text = text::kDisable;
        return Success();
    }
    if (action == "reset") {
        // Saving mouse action 0 deletes the row: the button is back to its default.
        plan.row.macro_type = keygroup::kMouse;
        plan.row.macro_value = 0;
        // Lets reset through the protected-button check in RunButton.
        plan.protected_check = false;
        return Success();
    }
    return UsageError("unknown button action \"" + action + "\"; usage: " + kButtonUsage);
}

// Linear scan of the connected model's button list by key_value. The range check against the key
// table has already passed, so this is the per-model check.
bool IsModelButton(const DeviceDescription& description, int key_code) {
    for (const DescriptionButton& button : description.buttons()) {
        if (button.key_value == key_code) return true;
    }
    return false;
}

// The JSON of every button assignment in the active profile, built from the store.
JsonValue ButtonResult(Session& session) {
    return ButtonsJson(session.store(), session.ActiveProfile(), session.description(), session.texts());
}

// Deletes all key-function rows of the active profile and then runs task kWriteButtons. There is
// no protected-button check on this path.
CommandResult ResetAll(Session& session, JsonValue& out) {
    if (CommandResult connected = session.ConnectDevice("button reset-all"); !connected.ok())
        return connected;
    if (!session.store().DeleteKeyFunctions(session.ActiveProfile()))
        return Failure(ExitStatus::kDeviceFailed, "button reset-all: the store refused the change");
    if (CommandResult sent = session.RunTask(task::kWriteButtons, "button reset-all"); !sent.ok())
        return sent;
    out = JsonValue::MakeObject()
              .Set("profile", session.ActiveProfile())
              .Set("buttons", ButtonResult(session))
              .Set("task", task::kWriteButtons);
    return Success();
}

}  // namespace

// Order: the button code and action are fully parsed before connecting, then the model and
// protection checks run, then the row is stored, then task kWriteButtons runs, and finally the
// stored row is read back for output.
CommandResult RunButton(Session& session, CommandArgs& args, JsonValue& out) {
    // Tested before the numeric code because "reset-all" is not a number. ExpectWords(1) refuses
    // any word after it.
    if (!args.rest().empty() && args.rest()[0] == "reset-all") {
        if (CommandResult r = ExpectWords(args, 1, kButtonUsage); !r.ok()) return r;
        return ResetAll(session, out);
    }
    if (args.rest().empty()) return UsageError(std::string("usage: ") + kButtonUsage);
    ButtonPlan plan;
    // The code must index the key table: 0 through kKeyTableEntries - 1.
    if (CommandResult r = NumberArg(args.rest()[0], 0, kKeyTableEntries - 1, "button code", plan.key_code);
        !r.ok())
        return r;
    if (CommandResult r = PlanAction(args, plan); !r.ok()) return r;
    const std::string command = "button " + std::to_string(plan.key_code) + " " + plan.action;

    // The connection comes before IsModelButton, which reads session.description().
    if (CommandResult connected = session.ConnectDevice(command); !connected.ok()) return connected;
    if (!IsModelButton(session.description(), plan.key_code))
        return UsageError(command + ": this model has no button with code " + std::to_string(plan.key_code));
    if (plan.protected_check && keys::IsProtectedButton(plan.key_code))
        return Refused(command + ": " + session.Text(text::kFirstButtonLocked));
    if (plan.macro) {
        MacroRecord macro;
        if (!session.store().GetMacro(plan.row.macro_value, macro))
            return UsageError(command + ": there is no macro " + std::to_string(plan.row.macro_value));
        // A macro row is described by the macro's shown name, because plan.selector_text stays 0
        // for it.
        plan.literal_text = ShownMacroName(macro.name, session.texts());
        // Refused before anything is stored or sent: the button must not point at an empty slot.
        const macros::MacroFit fit =
            macros::MacroFitOf(session.store(), plan.row.macro_value, session.variant());
        if (!fit.fits)
            return Refused(
                command + ": " +
                macros::MacroTooLongMessage([&session](int number) { return session.Text(number); }, fit));
    }

    // The planned row gets the active profile, the default Fn layer and the button code before it
    // is saved.
    KeyFunction row = plan.row;
    row.profile = session.ActiveProfile();
    row.fn_layer = kDefaultFnLayer;
    row.key_code = plan.key_code;
    // A language text (selectors, repeat, disable) is looked up in the session's language. Key and
    // macro rows keep their literal text instead.
    row.macro_desc = plan.selector_text != 0 ? session.Text(plan.selector_text) : plan.literal_text;
    const std::int32_t saved = session.store().SaveKeyFunction(row);
    // For reset, saving mouse action 0 deletes the row, so a non-positive result is accepted
    // there.
    if (saved <= 0 && plan.protected_check)
        return Failure(ExitStatus::kDeviceFailed, command + ": the store refused the assignment");
    // The key-function task uploads the assigned macro into the button's slot first.
    if (plan.macro) session.worker().SetPendingMacro(plan.key_code);
    if (CommandResult sent = session.RunTask(task::kWriteButtons, command); !sent.ok()) return sent;
    // A MacroTooLong call on the view during the task is reported as a refusal. The key-function
    // row saved above stays in the store.
    if (const std::optional<std::pair<int, int>> too_long = session.view().Shown().macro_too_long)
        return Refused(command + ": the macro needs " + std::to_string(too_long->second) +
                       " entries, more than the mouse takes; nothing of it was sent");

    // Reads the row back. After reset there is no row, so group, value and value2 are reported as
    // 0 and both texts are empty.
    KeyFunction stored;
    const bool has_row = session.store().GetKeyFunction(row.profile, row.key_code, stored);
    out = JsonValue::MakeObject()
              .Set("profile", row.profile)
              .Set("code", row.key_code)
              .Set("group", has_row ? stored.macro_type : 0)
              .Set("value", has_row ? stored.macro_value : 0)
              .Set("value2", has_row ? stored.macro_value2 : 0)
              .Set("description", has_row ? stored.macro_desc : "")
              .Set("shown", has_row ? KeyFunctionText(stored, session.texts()) : "")
              .Set("task", task::kWriteButtons);
    return Success();
}

}  // namespace tarnwick::cli

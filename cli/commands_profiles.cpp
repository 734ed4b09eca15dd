// profile list | switch N | rename N NAME | export N FILE | import FILE.
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "cli/value_rules.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "features/profiles/profile_file.h"
#include "store/config_store.h"

namespace tarnwick::cli {
namespace {

// Appended to the unknown-option error and to the general usage error in RunProfile.
constexpr char kProfileUsage[] = "profile list | switch N | rename N NAME | export N FILE | import FILE";
// 1 << 30 is 1073741824. The range check therefore rejects only zero, negatives and out-of-range
// numbers, and ProfileArg's store lookup decides whether the id exists.
constexpr int kMaxId = 1 << 30;

// Parses the id in 1..kMaxId, then requires a stored name for it. A well-formed id with no name
// becomes a usage error such as "profile switch 7: there is no profile 7". Each caller opens the
// store or connects to the device first, because the lookup reads session.store().
CommandResult ProfileArg(Session& session, const std::string& text, const std::string& command,
                         ProfileId& profile) {
    if (CommandResult r = NumberArg(text, 1, kMaxId, "profile", profile); !r.ok()) return r;
    std::string name;
    if (!session.store().GetProfileName(profile, name))
        return UsageError(command + ": there is no profile " + std::to_string(profile));
    return Success();
}

// Reads only the store, so it opens the model store and never connects to the device.
CommandResult List(Session& session, JsonValue& out) {
    if (CommandResult opened = session.OpenModelStore(); !opened.ok()) return opened;
    out = JsonValue::MakeObject().Set("profiles", ProfilesJson(session.store(), session.texts()));
    return Success();
}

// The range is checked before connecting, so a malformed id such as "x" fails with no device
// traffic. The id's existence is checked after the connection, against the store that the
// connection leaves.
CommandResult Switch(Session& session, const std::string& id_text, JsonValue& out) {
    int number = 0;
    if (CommandResult r = NumberArg(id_text, 1, kMaxId, "profile", number); !r.ok()) return r;
    const std::string command = "profile switch " + id_text;
    if (CommandResult connected = session.ConnectDevice(command); !connected.ok()) return connected;
    ProfileId profile = 0;
    if (CommandResult r = ProfileArg(session, id_text, command, profile); !r.ok()) return r;
    // As message 1705 with 0: active in the window and the store, then task 5 rewrites the mouse.
    session.worker().SwitchProfile(profile);
    // RunQueued runs what SwitchProfile queued on the worker. If it fails, its result is returned
    // and no output is built.
    if (CommandResult sent = session.RunQueued(command); !sent.ok()) return sent;
    out = JsonValue::MakeObject()
              .Set("profile", ProfileJson(session.store(), profile, session.texts()))
              .Set("settings", SettingsJson(session.store(), profile))
              .Set("task", task::kWriteAll);
    return Success();
}

// Works on the store alone, with no device connection. The checks run in this order: range, empty
// name, store open, existence. So an empty name is refused even for an id that does not exist.
CommandResult Rename(Session& session, const std::string& id_text, const std::string& name, JsonValue& out) {
    int number = 0;
    if (CommandResult r = NumberArg(id_text, 1, kMaxId, "profile", number); !r.ok()) return r;
    // The list ignores an empty edit; a blank name would leave the profile button empty.
    if (name.empty()) return Refused("profile rename: an empty name is not stored");
    if (CommandResult opened = session.OpenModelStore(); !opened.ok()) return opened;
    ProfileId profile = 0;
    if (CommandResult r = ProfileArg(session, id_text, "profile rename", profile); !r.ok()) return r;
    // A refusal from the store is reported with the device-failure exit status, not as a usage
    // error.
    if (!session.store().RenameProfile(profile, name))
        return Failure(ExitStatus::kDeviceFailed, "profile rename: the store refused the name");
    out = ProfileJson(session.store(), profile, session.texts());
    return Success();
}

CommandResult Export(Session& session, const std::string& id_text, const std::string& file, JsonValue& out) {
    int number = 0;
    if (CommandResult r = NumberArg(id_text, 1, kMaxId, "profile", number); !r.ok()) return r;
    if (CommandResult opened = session.OpenModelStore(); !opened.ok()) return opened;
    ProfileId profile = 0;
    if (CommandResult r = ProfileArg(session, id_text, "profile export", profile); !r.ok()) return r;
    // Receives ExportProfile's message, which becomes a usage-status failure prefixed with
    // "profile export: ".
    std::string error;
    // The whole file comes from the profile named on the command line.
    if (!ExportProfile(session.store(), profile, profile, session.description().lighting_page(), file, error))
        return Failure(ExitStatus::kUsage, "profile export: " + error);
    out = JsonValue::MakeObject().Set("profile", profile).Set("file", file);
    return Success();
}

// The error_code overload keeps is_regular_file from throwing. A missing path, a directory or an
// unreadable path all end as the usage error, before any connection.
CommandResult Import(Session& session, const std::string& file, JsonValue& out) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing))
        return UsageError("profile import: cannot read " + file);
    if (CommandResult connected = session.ConnectDevice("profile import"); !connected.ok()) return connected;
    // The file goes into whichever profile is active after the connection's read. No profile
    // number is taken from the command line.
    const ProfileId profile = session.ActiveProfile();
    // The same rules as the pages and `set`, for the mouse that was just read.
    ProfileImportRules rules;
    rules.variant = session.variant();
    rules.model_has_lighting = session.description().lighting_page();
    rules.sensor_code = static_cast<std::uint16_t>(session.SensorCode());
    rules.highest_rate_index = session.HighestRateIndex();
    const ProfileImportResult imported =
        ImportProfile(session.store(), profile, rules, file, session.worker());
    // A rejected file is Refused with the importer's message. The return comes before RunQueued,
    // so this command runs no queued task.
    if (!imported.ok) return Refused("profile import: " + imported.error);
    session.view().SetProfileTitle(imported.new_name);
    if (CommandResult sent = session.RunQueued("profile import"); !sent.ok()) return sent;
    out = JsonValue::MakeObject()
              .Set("profile", ProfileJson(session.store(), profile, session.texts()))
              .Set("settings", SettingsJson(session.store(), profile))
              .Set("task", task::kWriteAll);
    // Set when the importer used another rate than the file's. Both rates are shown in Hz, and a
    // code that RateOfCode does not know prints as 0 Hz. Example: a file at 8000 Hz on a mouse
    // that tops out at 1000 Hz yields "...of 8000 Hz ... 1000 Hz, its highest rate, was used".
    if (imported.rate_replaced) {
        const auto file_rate = RateOfCode(imported.rate_replaced->file_code);
        const auto used = RateOfCode(imported.rate_replaced->used_code);
        out.Set("note", "the file's report rate of " + std::to_string(file_rate ? file_rate->hz : 0) +
                            " Hz is not offered by this mouse; " + std::to_string(used ? used->hz : 0) +
                            " Hz, its highest rate, was used");
    }
    return Success();
}

}  // namespace

// Unknown options are rejected first. Dispatch then needs both the action word and the exact word
// count, so "profile rename 2" without a name falls through to the general usage error.
CommandResult RunProfile(Session& session, CommandArgs& args, JsonValue& out) {
    if (const std::string flag = args.UnknownFlag(); !flag.empty())
        return UsageError("unknown option " + flag + "; usage: " + kProfileUsage);
    const std::vector<std::string> words = args.rest();
    // No words gives an empty action, which matches no branch.
    const std::string action = words.empty() ? "" : words[0];
    if (action == "list" && words.size() == 1) return List(session, out);
    if (action == "switch" && words.size() == 2) return Switch(session, words[1], out);
    if (action == "rename" && words.size() == 3) return Rename(session, words[1], words[2], out);
    if (action == "export" && words.size() == 3) return Export(session, words[1], words[2], out);
    if (action == "import" && words.size() == 2) return Import(session, words[1], out);
    return UsageError(std::string("usage: ") + kProfileUsage);
}

}  // namespace tarnwick::cli

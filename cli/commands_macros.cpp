// macro list | new | delete ID | rename ID NAME | events ID | export ID FILE | import FILE |
// export-all FILE | import-all FILE. The macro page only changes the store; nothing is sent.
#include "app/text_ids.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/store_views.h"
#include "features/keys/key_function_model.h"
#include "features/macros/macro_file.h"
#include "store/config_store.h"

namespace tarnwick::cli {
namespace {

// Quoted by every usage error of the macro command.
constexpr char kMacroUsage[] =
    "macro list | new | delete ID | rename ID NAME | events ID | export ID FILE | import FILE | "
    "export-all FILE | import-all FILE";
// Upper bound for macro ids typed on the command line.
constexpr int kMaxId = 1 << 30;

// Parses the id and loads the macro. An id in range with no stored macro is a usage error that
// quotes the typed text.
CommandResult MacroArg(Session& session, const std::string& text, const std::string& command,
                       MacroRecord& macro) {
    int id = 0;
    if (CommandResult r = NumberArg(text, 1, kMaxId, "macro id", id); !r.ok()) return r;
    if (!session.store().GetMacro(id, macro)) return UsageError(command + ": there is no macro " + text);
    return Success();
}

// The number in the name comes from the list's size, not from the ids. With two macros listed, the
// new one is named with the custom word and 3, so after a delete a new name can match an existing
// one.
CommandResult New(Session& session, JsonValue& out) {
    std::vector<MacroRecord> macros;
    const int count = session.store().ListMacros(macros);
    // "%s %d" of the custom word and the list's item count + 1, as the page names it.
    const std::string name = session.Text(text::kCustomWord) + " " + std::to_string(count + 1);
    const std::int32_t id = session.store().AddMacro(name);
    // A non-positive id from AddMacro means nothing was added.
    if (id <= 0) return Failure(ExitStatus::kDeviceFailed, "macro new: the store refused the macro");
    out = JsonValue::MakeObject().Set("macro_id", id).Set("name", name);
    return Success();
}

// Before renaming the macro, it rewrites the description of every button in the active profile
// assigned to this macro. Other profiles' rows are not listed here.
CommandResult Rename(Session& session, const MacroRecord& macro, const std::string& name, JsonValue& out) {
    // An emptied name is put back on the page; nothing is stored.
    if (name.empty()) return Refused("macro rename: an empty name is not stored");
    ConfigStore& store = session.store();
    const ProfileId profile = session.ActiveProfile();
    std::vector<KeyFunction> rows;
    store.ListKeyFunctions(profile, rows);
    JsonValue buttons = JsonValue::MakeArray();
    for (const KeyFunction& row : rows) {
        if (row.macro_type != keygroup::kMacro || row.macro_value != macro.macro_id) continue;
        store.SetKeyDescription(profile, row.key_code, name);
        buttons.Push(row.key_code);
    }
    if (!store.RenameMacro(macro.macro_id, name))
        return Failure(ExitStatus::kDeviceFailed, "macro rename: the store refused the name");
    out = JsonValue::MakeObject()
              .Set("macro_id", macro.macro_id)
              .Set("name", name)
              .Set("buttons_renamed", buttons);
    return Success();
}

// Lists the stored events in the order ListMacroEvents returns them. The "stamp" key carries each
// event's delay_time.
CommandResult Events(Session& session, const MacroRecord& macro, JsonValue& out) {
    std::vector<MacroEventRecord> events;
    session.store().ListMacroEvents(macro.macro_id, events);
    JsonValue list = JsonValue::MakeArray();
    for (const MacroEventRecord& event : events) {
        list.Push(JsonValue::MakeObject()
                      .Set("index", event.record_index)
                      .Set("type", event.type)
                      .Set("value", event.value)
                      .Set("stamp", event.delay_time)
                      .Set("desc", event.desc));
    }
    out = JsonValue::MakeObject().Set("macro_id", macro.macro_id).Set("events", list);
    return Success();
}

// A failed import becomes a refusal carrying the importer's message. A top-level macro_id is added
// only when exactly one macro was imported.
CommandResult ImportResult(const MacroImportResult& imported, const std::string& command, JsonValue& out) {
    if (!imported.ok) return Refused(command + ": " + imported.error);
    JsonValue added = JsonValue::MakeArray();
    for (const ImportedMacro& macro : imported.added)
        added.Push(JsonValue::MakeObject().Set("macro_id", macro.macro_id).Set("name", macro.name));
    out = JsonValue::MakeObject().Set("imported", added);
    if (imported.added.size() == 1) out.Set("macro_id", imported.added.front().macro_id);
    return Success();
}

// RunMacro has already checked the shape, so words[1] is the id, and words[2] exists for rename
// and export. Any action that is not delete, rename or events is export.
CommandResult WithMacro(Session& session, const std::vector<std::string>& words, JsonValue& out) {
    const std::string& action = words[0];
    MacroRecord macro;
    if (CommandResult r = MacroArg(session, words[1], "macro " + action, macro); !r.ok()) return r;
    if (action == "delete") {
        if (!session.store().DeleteMacro(macro.macro_id))
            return Failure(ExitStatus::kDeviceFailed, "macro delete: the store refused");
        out = JsonValue::MakeObject().Set("deleted", macro.macro_id);
        return Success();
    }
    if (action == "rename") return Rename(session, macro, words[2], out);
    if (action == "events") return Events(session, macro, out);
    std::string error;
    // The file gets the macro's shown name, and words[2] is the target file.
    if (!ExportMacro(session.store(), macro.macro_id, ShownMacroName(macro.name, session.texts()), words[2],
                     error))
        return Failure(ExitStatus::kUsage, "macro export: " + error);
    out = JsonValue::MakeObject().Set("macro_id", macro.macro_id).Set("file", words[2]);
    return Success();
}

// True when the action matches and the word count, action included, is exact.
bool Shape(const std::vector<std::string>& words, const std::string& action, std::size_t size) {
    return !words.empty() && words[0] == action && words.size() == size;
}

}  // namespace

// No macro action takes a flag, so any flag is refused first. The word shape is checked before the
// store is opened, and no device is connected or sent anything.
CommandResult RunMacro(Session& session, CommandArgs& args, JsonValue& out) {
    if (const std::string flag = args.UnknownFlag(); !flag.empty())
        return UsageError("unknown option " + flag + "; usage: " + kMacroUsage);
    const std::vector<std::string> words = args.rest();
    const bool valid = Shape(words, "list", 1) || Shape(words, "new", 1) || Shape(words, "delete", 2) ||
                       Shape(words, "rename", 3) || Shape(words, "events", 2) || Shape(words, "export", 3) ||
                       Shape(words, "import", 2) || Shape(words, "export-all", 2) ||
                       Shape(words, "import-all", 2);
    if (!valid) return UsageError(std::string("usage: ") + kMacroUsage);
    if (CommandResult opened = session.OpenModelStore(); !opened.ok()) return opened;
    const std::string& action = words[0];
    std::string error;
    if (action == "list") {
        out = JsonValue::MakeObject().Set("macros", MacrosJson(session.store(), session.texts()));
        return Success();
    }
    if (action == "new") return New(session, out);
    // Import and import-all read the given file into the store and share one result format.
    if (action == "import") return ImportResult(ImportMacro(session.store(), words[1]), "macro import", out);
    if (action == "import-all")
        return ImportResult(ImportMacros(session.store(), words[1]), "macro import-all", out);
    if (action == "export-all") {
        if (!ExportMacros(session.store(), words[1], error))
            return Failure(ExitStatus::kUsage, "macro export-all: " + error);
        out = JsonValue::MakeObject().Set("file", words[1]);
        return Success();
    }
    return WithMacro(session, words, out);
}

}  // namespace tarnwick::cli

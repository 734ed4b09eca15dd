/*
 * Moves macros between the configuration store and XML in two layouts: one macro as macroinfo
 * beside macroitems, or many macros as macro_item elements, each holding a record_item. Import
 * loads a pugi document and checks its root in ImportDocument. A layout reader, passed as a
 * function pointer, then collects every MacroEntry in memory, and only after that does AddMacros
 * write them in one transaction. Export copies the rows while holding the store lock, and builds
 * and saves the document after the lock is released. Failures come back carrying one of the fixed
 * reason strings.
 */
#include "features/macros/macro_file.h"

#include <utility>

#include "base/number_text.h"
#include "base/utf8_text.h"
#include "features/xml_file.h"
#include "platform/xml_cursor.h"

namespace tarnwick {
namespace {

// Element names.
constexpr char kRoot[] = "macro";
constexpr char kMacroInfo[] = "macroinfo";     // single-macro layout: the macro
constexpr char kMacroItems[] = "macroitems";   // single-macro layout: its events, beside macroinfo
constexpr char kMacroItem[] = "macro_item";    // several-macro layout: one macro
constexpr char kRecordItem[] = "record_item";  // several-macro layout: its events, inside macro_item
constexpr char kItem[] = "item";               // one event

// Macro attributes, in the order they are written.
constexpr char kMacroName[] = "macro_name";
constexpr char kMacroType[] = "macro_type";  // play_type
constexpr char kPlayTimes[] = "play_times";
constexpr char kDelayType[] = "delay_type";
constexpr char kDelayTime[] = "delay_time";

// Event attributes, in the order they are written.
constexpr char kDesc[] = "desc";
constexpr char kIndex[] = "index";  // record_index
constexpr char kType[] = "type";
constexpr char kValue[] = "value";
constexpr char kTimestamp[] = "timestamp";  // the stamp, kept in the event's delay_time

// Reasons an operation gives up.
constexpr char kStoreClosed[] = "the configuration store is not open";
constexpr char kMacroMissing[] = "the macro does not exist";
constexpr char kNotWellFormed[] = "not well-formed XML: more than one top-level element";
constexpr char kNotMacroFile[] = "not a macro file (no macro element)";
constexpr char kBadText[] = "the file holds text that is not valid UTF-8";
constexpr char kStoreBusy[] = "the configuration store cannot start a change";
constexpr char kStoreRefused[] = "the configuration store did not accept the macros; nothing was added";

// One macro as read from a file.
struct MacroEntry {
    // Import never reads a macro_id into this record; AddMacros uses the id that InsertMacro
    // returns.
    MacroRecord macro;
    // These are kept in document order, and each record_index comes from the file's index
    // attribute, not from its position.
    std::vector<MacroEventRecord> events;
};

// ---- Reading ----

// Text attribute of the cursor's element; false when it is not valid UTF-8.
bool ReadText(const XmlCursor& cursor, const char* name, std::string& text) {
    text = cursor.GetAttrib(name);
    // Invalid UTF-8 in a name or desc fails the whole import with kBadText instead of storing the
    // text.
    return IsValidUtf8(text);
}

bool ReadMacroAttributes(const XmlCursor& cursor, MacroRecord& macro) {
    // The numbers are stored exactly as GetAttribInt yields them, with no range check, so only the
    // name can make this function fail.
    macro.play_type = cursor.GetAttribInt(kMacroType);
    macro.play_times = cursor.GetAttribInt(kPlayTimes);
    macro.delay_type = cursor.GetAttribInt(kDelayType);
    macro.delay_time = cursor.GetAttribInt(kDelayTime);
    return ReadText(cursor, kMacroName, macro.name);
}

// Every `item` at the cursor's level, in document order.
bool ReadEvents(XmlCursor& cursor, std::vector<MacroEventRecord>& events) {
    // The loop ends when FindElem finds no further item at this level.
    while (cursor.FindElem(kItem)) {
        MacroEventRecord event;
        if (!ReadText(cursor, kDesc, event.desc)) return false;
        event.record_index = cursor.GetAttribInt(kIndex);
        event.type = cursor.GetAttribInt(kType);
        event.value = cursor.GetAttribInt(kValue);
        // The timestamp attribute goes into delay_time, the same field that EventRecords fills
        // from the stamp.
        event.delay_time = cursor.GetAttribInt(kTimestamp);
        events.push_back(std::move(event));
    }
    return true;
}

// `macroinfo` and, after it, `macroitems`. The attributes are read even without a `macroinfo`
// (they then read as empty text and 0).
bool ReadSingleLayout(XmlCursor& cursor, std::vector<MacroEntry>& entries) {
    MacroEntry entry;
    cursor.FindElem(kMacroInfo);
    if (!ReadMacroAttributes(cursor, entry.macro)) return false;
    // Without a macroitems element, the macro is still added, with no events.
    if (cursor.FindElem(kMacroItems)) {
        cursor.IntoElem();
        const bool read = ReadEvents(cursor, entry.events);
        // The cursor leaves macroitems before the result is checked, so IntoElem and OutOfElem
        // stay paired on both paths.
        cursor.OutOfElem();
        if (!read) return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

// Every `macro_item`, each with the events of its `record_item`.
bool ReadSeveralLayout(XmlCursor& cursor, std::vector<MacroEntry>& entries) {
    // A file with no macro_item leaves the entries empty. AddMacros then commits an empty
    // transaction and reports ok with nothing added.
    while (cursor.FindElem(kMacroItem)) {
        MacroEntry entry;
        if (!ReadMacroAttributes(cursor, entry.macro)) return false;
        // The cursor steps into this macro_item so that record_item is looked for among its
        // children. A macro_item without one gets no events.
        cursor.IntoElem();
        bool read = true;
        if (cursor.FindElem(kRecordItem)) {
            cursor.IntoElem();
            read = ReadEvents(cursor, entry.events);
            cursor.OutOfElem();
        }
        // The cursor steps back to the macro_item level so that the next FindElem searches the
        // siblings.
        cursor.OutOfElem();
        // Entries already collected are dropped too, because ImportDocument fails before anything
        // is stored.
        if (!read) return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

using LayoutReader = bool (*)(XmlCursor&, std::vector<MacroEntry>&);

// ---- Storing ----

MacroImportResult Failure(const char* reason) {
    // ok stays false and added stays empty, so a failure never reports partial results.
    MacroImportResult result;
    result.error = reason;
    return result;
}

// Adds every entry with its events in one transaction; on any refusal nothing stays.
MacroImportResult AddMacros(ConfigStore& store, std::vector<MacroEntry>& entries) {
    ConfigStoreTransaction unit = store.BeginTransaction();
    // A transaction that does not start is reported as a closed store when IsOpen is false, and
    // otherwise as a busy store.
    if (!unit.IsActive()) return Failure(store.IsOpen() ? kStoreBusy : kStoreClosed);
    MacroImportResult result;
    for (MacroEntry& entry : entries) {
        const std::int32_t macro_id = store.InsertMacro(entry.macro);
        // A non-positive id counts as a refusal. The early return leaves without Commit and
        // discards the ids collected so far.
        if (macro_id <= 0) return Failure(kStoreRefused);
        for (MacroEventRecord& event : entry.events) {
            // Each event gets the new macro's id; its index, type, value and stamp stay as they
            // were read.
            event.macro_id = macro_id;
            if (store.AddMacroEvent(event) <= 0) return Failure(kStoreRefused);
        }
        // The name is moved out because this entry is not used again after this point.
        result.added.push_back({macro_id, std::move(entry.macro.name)});
    }
    // A failed commit is reported like any other refusal, and the added list is dropped.
    if (!unit.Commit()) return Failure(kStoreRefused);
    result.ok = true;
    return result;
}

MacroImportResult ImportDocument(ConfigStore& store, const pugi::xml_document& document, LayoutReader read) {
    // A document with more than one top-level element is refused before anything is read.
    if (!HasSingleRoot(document)) return Failure(kNotWellFormed);
    XmlCursor cursor(document);
    if (!cursor.FindElem(kRoot)) return Failure(kNotMacroFile);
    // The cursor steps into the root so that the layout reader searches its children.
    cursor.IntoElem();
    std::vector<MacroEntry> entries;
    // Each reader fails only on invalid UTF-8 text, so every false result maps to kBadText.
    if (!read(cursor, entries)) return Failure(kBadText);
    return AddMacros(store, entries);
}

MacroImportResult ImportFile(ConfigStore& store, const std::filesystem::path& path, LayoutReader read) {
    pugi::xml_document document;
    std::string error;
    // The loader's own message becomes the reason; Failure copies it into result.error while
    // `error` is still alive.
    if (!LoadXmlFile(path, document, error)) return Failure(error.c_str());
    return ImportDocument(store, document, read);
}

// ---- Writing ----

void WriteMacroAttributes(pugi::xml_node element, const MacroRecord& macro) {
    element.append_attribute(kMacroName) = macro.name.c_str();
    element.append_attribute(kMacroType) = DecimalText(macro.play_type).c_str();
    element.append_attribute(kPlayTimes) = DecimalText(macro.play_times).c_str();
    element.append_attribute(kDelayType) = DecimalText(macro.delay_type).c_str();
    element.append_attribute(kDelayTime) = DecimalText(macro.delay_time).c_str();
}

// Events are written in the order given, and the index attribute carries record_index, not the
// written position.
void WriteEvents(pugi::xml_node container, const std::vector<MacroEventRecord>& events) {
    for (const MacroEventRecord& event : events) {
        pugi::xml_node item = container.append_child(kItem);
        item.append_attribute(kDesc) = event.desc.c_str();
        item.append_attribute(kIndex) = DecimalText(event.record_index).c_str();
        item.append_attribute(kType) = DecimalText(event.type).c_str();
        item.append_attribute(kValue) = DecimalText(event.value).c_str();
        item.append_attribute(kTimestamp) = DecimalText(event.delay_time).c_str();
    }
}

}  // namespace

bool ExportMacro(ConfigStore& store, std::int32_t macro_id, std::string_view display_name,
                 const std::filesystem::path& path, std::string& error) {
    MacroRecord macro;
    std::vector<MacroEventRecord> events;
    {
        // One consistent picture even while the worker uses the store.
        auto hold = store.HoldLock();
        if (!store.IsOpen()) {
            error = kStoreClosed;
            return false;
        }
        // A missing macro ends the export before any file is touched.
        if (!store.GetMacro(macro_id, macro)) {
            error = kMacroMissing;
            return false;
        }
        // The events are read under the same lock as the macro, so the two match.
        store.ListMacroEvents(macro_id, events);
    }
    // Only the copy written to the file takes the shown name; the stored name is left unchanged.
    macro.name = display_name;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    // macroinfo followed by macroitems under the root is the layout that ReadSingleLayout expects.
    WriteMacroAttributes(root.append_child(kMacroInfo), macro);
    // Written even when the macro has no events.
    WriteEvents(root.append_child(kMacroItems), events);
    return SaveXmlFile(document, path, error);
}

bool ExportMacros(ConfigStore& store, const std::filesystem::path& path, std::string& error) {
    std::vector<MacroEntry> entries;
    {
        // The lock covers the listing of every macro and its events and is released before the XML
        // is built and saved, so the file write never holds the store.
        auto hold = store.HoldLock();
        if (!store.IsOpen()) {
            error = kStoreClosed;
            return false;
        }
        std::vector<MacroRecord> macros;
        store.ListMacros(macros);
        for (MacroRecord& macro : macros) {
            // The macro record is moved into the entry, leaving that element of `macros` hollow;
            // the vector is not used again.
            MacroEntry entry{std::move(macro), {}};
            store.ListMacroEvents(entry.macro.macro_id, entry.events);
            entries.push_back(std::move(entry));
        }
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    for (const MacroEntry& entry : entries) {
        pugi::xml_node element = root.append_child(kMacroItem);
        WriteMacroAttributes(element, entry.macro);
        // A macro without events has no child at all.
        if (!entry.events.empty()) WriteEvents(element.append_child(kRecordItem), entry.events);
    }
    return SaveXmlFile(document, path, error);
}

// The four entry points differ only in their source (a file or a loaded document) and in which
// layout reader they pass.
MacroImportResult ImportMacro(ConfigStore& store, const std::filesystem::path& path) {
    return ImportFile(store, path, ReadSingleLayout);
}

MacroImportResult ImportMacros(ConfigStore& store, const std::filesystem::path& path) {
    return ImportFile(store, path, ReadSeveralLayout);
}

MacroImportResult ImportMacroDocument(ConfigStore& store, const pugi::xml_document& document) {
    return ImportDocument(store, document, ReadSingleLayout);
}

MacroImportResult ImportMacrosDocument(ConfigStore& store, const pugi::xml_document& document) {
    return ImportDocument(store, document, ReadSeveralLayout);
}

}  // namespace tarnwick

// Macro files: one macro (the "single-macro" layout, written from the macro list with its shown
// name) or every macro of the database (the "several-macro" layout, with the stored names), as XML.
//
// Import reads the whole document first and then adds its macros and events in one store
// transaction: either every macro of the file is added under a new macro_id, or, when the store
// refuses any row, nothing is. Import never changes or replaces an existing macro, assigns no
// button and sends nothing to the mouse.
//
// Thread rules: call from one thread (the window thread or a tool); the store lock is held while
// the store is read for an export and while an import's rows are added.
#pragma once

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/config_store.h"

namespace tarnwick {

// A macro an import added: its new id and its name as read from the file (for the lists).
struct ImportedMacro {
    std::int32_t macro_id = 0;
    std::string name;

    bool operator==(const ImportedMacro&) const = default;
};

struct MacroImportResult {
    bool ok = false;
    std::string error;                 // why nothing was added, when !ok
    std::vector<ImportedMacro> added;  // in file order; empty when !ok
};

// Writes macro `macro_id` with `display_name` (the text the macro list shows for it) to `path`.
// False with a reason when the store is closed, the macro does not exist or the file cannot be
// written.
bool ExportMacro(ConfigStore& store, std::int32_t macro_id, std::string_view display_name,
                 const std::filesystem::path& path, std::string& error);

// Writes every macro of the store, in ascending macro_id order with its stored name, to `path`.
bool ExportMacros(ConfigStore& store, const std::filesystem::path& path, std::string& error);

// Reads a single-macro file and adds it as one new macro with its events.
MacroImportResult ImportMacro(ConfigStore& store, const std::filesystem::path& path);
// Reads a several-macro file and adds each of its macros with its events.
MacroImportResult ImportMacros(ConfigStore& store, const std::filesystem::path& path);

// The same two imports on a document already loaded.
MacroImportResult ImportMacroDocument(ConfigStore& store, const pugi::xml_document& document);
MacroImportResult ImportMacrosDocument(ConfigStore& store, const pugi::xml_document& document);

}  // namespace tarnwick

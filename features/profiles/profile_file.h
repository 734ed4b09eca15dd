// Profile files: a profile's button assignments, lighting rows, DPI stages and performance
// settings as XML, written from one profile and read back into the active profile.
//
// Import reads the whole document first, checks every value the mouse will receive (a value the
// pages would not store refuses the file before anything is stored), and then applies it in one store
// transaction, in this order: rename the profile after the file, delete every button row and store the file's
// rows, update the lighting rows the profile has, store the DPI and performance settings. When the store
// refuses any step the profile stays exactly as it was. Only after a successful import is the
// worker asked to write the whole profile to the mouse.
//
// Thread rules: call from one thread (the window thread or a tool); the store lock is held while
// the store is read for an export and while an import is applied.
#pragma once

#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "features/profiles/profile_values.h"
#include "features/task_queue.h"
#include "store/config_store.h"

namespace tarnwick {

struct ProfileImportResult {
    bool ok = false;
    std::string error;     // why nothing was changed, when !ok (names the element and value at fault)
    std::string new_name;  // the profile's name after the import
    // Set when the file's report rate is not offered by the mouse and its highest rate was used.
    std::optional<RateReplacement> rate_replaced;
};

// The name an imported file gives the profile: the file name without its folder, less its last
// four characters (the ".xml"); empty for a name of four characters or fewer.
std::string ProfileNameFromPath(const std::filesystem::path& path);

// Writes `key_profile`'s button rows and `active_profile`'s name, lighting (only when
// `model_has_lighting`) and settings to `path`. False with a reason when the store is closed,
// `active_profile` does not exist or the file cannot be written.
bool ExportProfile(ConfigStore& store, ProfileId key_profile, ProfileId active_profile,
                   bool model_has_lighting, const std::filesystem::path& path, std::string& error);

// Reads `path` into `active_profile`, named after the file; lighting rows only when
// `rules.model_has_lighting`. Every value sent to the mouse is checked first against `rules`
// (profile_values.h); a value the pages would not store refuses the whole file. Queues
// kTaskWriteAllSettings on success.
ProfileImportResult ImportProfile(ConfigStore& store, ProfileId active_profile,
                                  const ProfileImportRules& rules, const std::filesystem::path& path,
                                  TaskQueue& tasks);

// The same on a document already loaded, renaming the profile to `new_name`.
ProfileImportResult ImportProfileDocument(ConfigStore& store, ProfileId active_profile,
                                          const ProfileImportRules& rules, const pugi::xml_document& document,
                                          std::string_view new_name, TaskQueue& tasks);

}  // namespace tarnwick

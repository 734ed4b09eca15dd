// What the store holds for a profile, as the pages would show it: settings, button functions
// with their shown text, lighting rows and the active mode, macros with their shown names.
// Reads only; call on the tool's thread.
#pragma once

#include <cstdint>
#include <string>

#include "cli/json_value.h"
#include "store/profile_record.h"

namespace tarnwick {
class ConfigStore;
class DeviceDescription;
class LanguageTable;
}  // namespace tarnwick

namespace tarnwick::cli {

// The decimal setting as an integer (leading-digits rule; 0 when missing).
int StoredInt(ConfigStore& store, ProfileId profile, const std::string& key);

JsonValue SettingsJson(ConfigStore& store, ProfileId profile);
JsonValue ButtonsJson(ConfigStore& store, ProfileId profile, const DeviceDescription& description,
                      const LanguageTable& texts);
JsonValue LightingJson(ConfigStore& store, ProfileId profile, const LanguageTable& texts);
JsonValue MacrosJson(ConfigStore& store, const LanguageTable& texts);
JsonValue ProfilesJson(ConfigStore& store, const LanguageTable& texts);
JsonValue ProfileJson(ConfigStore& store, ProfileId profile, const LanguageTable& texts);

// The names the lists show: a profile name beginning with "Profile" or "配置" gets the profile
// word of the language; a macro name gets the language's custom and copy words.
std::string ShownProfileName(const std::string& stored, const LanguageTable& texts);
std::string ShownMacroName(const std::string& stored, const LanguageTable& texts);

}  // namespace tarnwick::cli

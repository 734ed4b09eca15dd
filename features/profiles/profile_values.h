// The checks a profile file's values pass before anything of it is stored: every value that is
// sent to the mouse must be one the pages could have stored (the performance page's rules, the
// DPI bounds of the sensor, the lighting page's levels). A report rate the mouse does not offer is
// replaced by the highest rate it offers. DPI values between the sensor's grid points pass: the
// mouse writer rounds them. Values the mouse never receives (dpi_flag, scroll_flag, e-sports_flag,
// names and button descriptions) are taken as the file has them.
//
// No thread rules: pure functions on their arguments.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/variant.h"
#include "store/light_record.h"

namespace tarnwick {

// What the importing mouse takes.
struct ProfileImportRules {
    Variant variant = Variant::A;
    bool model_has_lighting = false;
    std::uint16_t sensor_code = 0;  // the DPI bounds
    int highest_rate_index = 0;     // which report rates the mouse offers (performance rules)
};

// A report rate of the file that the mouse does not offer, and the rate used instead (codes).
struct RateReplacement {
    int file_code = 0;
    int used_code = 0;
};

// One setting as read from the file: its store key, its text and where the file holds it (the
// element, and the attribute when that is not "value"), for the messages.
struct ImportedSetting {
    std::string key;
    std::string text;
    std::string where;
};

// One lighting item as read from the file, the values sent to the mouse still as text.
struct ImportedLight {
    std::string where;  // "Lightitems item N"
    std::string mode;
    std::string brightness;
    std::string speed;
    std::array<std::string, kLightColorCount> colours;
    // The item's values the mouse never receives, as numbers (0 for text that is not one).
    std::int32_t direction = 0;
    std::int32_t colorful = 0;
    std::int32_t colorindex = 0;
};

// Checks the settings; a report rate not offered is rewritten in place and reported in
// `replaced`. Returns an empty text when every setting passes, else why the file is refused
// (naming the element and the value).
std::string CheckImportedSettings(std::vector<ImportedSetting>& settings, const ProfileImportRules& rules,
                                  std::optional<RateReplacement>& replaced);

// Checks a lighting item's sent values and turns it into a row's values (mode and the twelve).
std::string CheckImportedLight(const ImportedLight& item, LightRecord& row);

// Checks the file's active lighting mode: a number. A mode the profile has no row for is stored but
// never sent (the mouse keeps its current mode), as on the lighting page.
std::string CheckActiveLightMode(const std::string& text, std::int32_t& mode);

// `text` as a whole decimal integer (an optional '-' and digits, nothing else); nothing otherwise.
std::optional<int> StrictInt(const std::string& text);

// "<where> \"<text>\" <what>", the refusal message.
std::string ValueRefusal(const std::string& where, const std::string& text, const std::string& what);

}  // namespace tarnwick

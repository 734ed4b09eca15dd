/*
 * Builds JSON views of what the settings store holds for the tool's output. Each function reads
 * the ConfigStore through its getters and fills a JsonValue. SettingsJson both echoes the raw
 * stored strings and decodes them into units. ButtonsJson falls back to the model description's
 * defaults for buttons without a stored row. The name helpers apply the language's words. Nothing
 * is written to the store.
 */
#include "cli/store_views.h"

#include <vector>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "base/number_text.h"
#include "base/utf8_text.h"
#include "catalog/device_description.h"
#include "cli/value_rules.h"
#include "features/keys/key_function_model.h"
#include "features/macros/macro_display_name.h"
#include "features/profiles/profile_name.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick::cli {
namespace {

// The settings a profile carries that the pages show, in page order.
constexpr const char* kShownSettings[] = {
    setting::kDpiIndex,           setting::kDpiCount,       setting::kDpiFlag,           setting::kReportRate,
    setting::kReportRateWireless, setting::kLiftoffHeight,  setting::kSensorFlag,        setting::kSleepLight,
    setting::kMoveWakeup,         setting::kMoveCloseLight, setting::kButtonRespondTime,
};

// Each entry is one bit of the sensor flag, in the order of the "sensor" array. A flag of 20 (16 +
// 4) gives [1, 0, 1].
constexpr int kSensorBits[] = {4, 8, 16};

// The result of GetValue is not checked; the string starts empty.
std::string StoredText(ConfigStore& store, ProfileId profile, const std::string& key) {
    std::string value;
    store.GetValue(profile, key, value);
    return value;
}

// Always setting::kDpiStageCount entries, whatever the stored stage count. The stored colour is
// read as an int and reinterpreted as unsigned for RgbText.
JsonValue DpiStagesJson(ConfigStore& store, ProfileId profile) {
    JsonValue stages = JsonValue::MakeArray();
    for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
        stages.Push(JsonValue::MakeObject()
                        .Set("stage", stage)
                        .Set("dpi", StoredInt(store, profile, setting::DpiGroupValue(stage)))
                        .Set("colour", RgbText(static_cast<std::uint32_t>(
                                           StoredInt(store, profile, setting::DpiGroupRgb(stage))))));
    }
    return stages;
}

}  // namespace

int StoredInt(ConfigStore& store, ProfileId profile, const std::string& key) {
    return ParseLeadingInt(StoredText(store, profile, key));
}

JsonValue SettingsJson(ConfigStore& store, ProfileId profile) {
    JsonValue stored = JsonValue::MakeObject();
    // The raw strings of every shown setting go under "stored", next to the decoded values built
    // below.
    for (const char* key : kShownSettings) stored.Set(key, StoredText(store, profile, key));

    JsonValue settings = JsonValue::MakeObject();
    settings.Set("dpi_count", StoredInt(store, profile, setting::kDpiCount));
    settings.Set("dpi_index", StoredInt(store, profile, setting::kDpiIndex));
    settings.Set("dpi_stages", DpiStagesJson(store, profile));
    const int rate_code = StoredInt(store, profile, setting::kReportRate);
    // A code RateOfCode does not know gives null for "report_rate_hz" instead of a number.
    const std::optional<ReportRate> rate = RateOfCode(rate_code);
    settings.Set("report_rate_hz", rate ? JsonValue(rate->hz) : JsonValue());
    settings.Set("lod", StoredInt(store, profile, setting::kLiftoffHeight));
    const int sensor_flag = StoredInt(store, profile, setting::kSensorFlag);
    JsonValue switches = JsonValue::MakeArray();
    for (int bit : kSensorBits) switches.Push((sensor_flag & bit) != 0 ? 1 : 0);
    settings.Set("sensor", switches);
    // The store holds sleep in units; the JSON gives seconds.
    settings.Set("sleep_seconds", StoredInt(store, profile, setting::kSleepLight) * kSecondsPerSleepUnit);
    settings.Set("wake_on_move", StoredInt(store, profile, setting::kMoveWakeup));
    settings.Set("lights_off_moving", StoredInt(store, profile, setting::kMoveCloseLight));
    settings.Set("response_time", StoredInt(store, profile, setting::kButtonRespondTime));
    settings.Set("stored", stored);
    return settings;
}

// One entry per button of the model description, in that order. The name's text number is taken
// from the leading digits of button.name.
JsonValue ButtonsJson(ConfigStore& store, ProfileId profile, const DeviceDescription& description,
                      const LanguageTable& texts) {
    JsonValue buttons = JsonValue::MakeArray();
    for (const DescriptionButton& button : description.buttons()) {
        JsonValue item = JsonValue::MakeObject();
        item.Set("code", button.key_value);
        item.Set("name", texts.Text(ParseLeadingInt(button.name)));
        KeyFunction row;
        // A stored row supplies the function text and its raw group and values. Without one, the
        // description's default function text is shown and "stored" is false.
        if (store.GetKeyFunction(profile, button.key_value, row)) {
            item.Set("function", KeyFunctionText(row, texts));
            item.Set("group", row.macro_type);
            item.Set("value", row.macro_value);
            item.Set("value2", row.macro_value2);
            item.Set("stored", true);
        } else {
            item.Set("function", texts.Text(ParseLeadingInt(button.func_desc)));
            item.Set("stored", false);
        }
        buttons.Push(item);
    }
    return buttons;
}

JsonValue LightingJson(ConfigStore& store, ProfileId profile, const LanguageTable& texts) {
    std::vector<LightRecord> rows;
    store.ListLights(profile, rows);
    JsonValue modes = JsonValue::MakeArray();
    // Each colour becomes RRGGBB. The label's text number comes from the row's reserved field. A
    // row is active when its status equals kLightActive.
    for (const LightRecord& row : rows) {
        JsonValue colours = JsonValue::MakeArray();
        for (std::int32_t colour : row.color_values)
            colours.Push(RgbText(static_cast<std::uint32_t>(colour)));
        modes.Push(JsonValue::MakeObject()
                       .Set("mode", row.mode)
                       .Set("label", texts.Text(row.reserved))
                       .Set("brightness", row.brightness)
                       .Set("speed", row.speed)
                       .Set("colours", colours)
                       .Set("features", row.config_func)
                       .Set("active", row.status == kLightActive));
    }
    // "active_mode" is null when the profile has no lighting rows.
    return JsonValue::MakeObject()
        .Set("active_mode", rows.empty() ? JsonValue() : JsonValue(store.GetActiveLightMode(profile)))
        .Set("modes", modes);
}

// Macros belong to the whole store, not to a profile. Only the count of each macro's events is
// given.
JsonValue MacrosJson(ConfigStore& store, const LanguageTable& texts) {
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    JsonValue list = JsonValue::MakeArray();
    for (const MacroRecord& macro : macros) {
        std::vector<MacroEventRecord> events;
        store.ListMacroEvents(macro.macro_id, events);
        list.Push(JsonValue::MakeObject()
                      .Set("macro_id", macro.macro_id)
                      .Set("name", macro.name)
                      .Set("shown_name", ShownMacroName(macro.name, texts))
                      .Set("play_type", macro.play_type)
                      .Set("play_times", macro.play_times)
                      .Set("delay_type", macro.delay_type)
                      .Set("delay_time", macro.delay_time)
                      .Set("events", static_cast<int>(events.size())));
    }
    return list;
}

// "active" compares this profile with the store's active profile.
JsonValue ProfileJson(ConfigStore& store, ProfileId profile, const LanguageTable& texts) {
    std::string name;
    store.GetProfileName(profile, name);
    return JsonValue::MakeObject()
        .Set("id", profile)
        .Set("name", name)
        .Set("shown_name", ShownProfileName(name, texts))
        .Set("active", store.GetActiveProfile() == profile);
}

JsonValue ProfilesJson(ConfigStore& store, const LanguageTable& texts) {
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    JsonValue list = JsonValue::MakeArray();
    for (const ProfileRecord& profile : profiles) list.Push(ProfileJson(store, profile.profile, texts));
    return list;
}

std::string ShownProfileName(const std::string& stored, const LanguageTable& texts) {
    // The window's rule, so the tool and the profile list show the same name.
    return tarnwick::ShownProfileName(stored, texts.Text(text::kProfile));
}

// The macro's shown name uses the language's custom and copy words.
std::string ShownMacroName(const std::string& stored, const LanguageTable& texts) {
    return MacroDisplayName(stored, texts.Text(text::kCustomWord), texts.Text(text::kCopy));
}

}  // namespace tarnwick::cli

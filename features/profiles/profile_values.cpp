/*
 * Checks a profile file's values before anything is stored. A table built once maps each store key
 * the mouse receives to a rule function. CheckImportedSettings parses each such setting with
 * StrictInt, applies its rule and rewrites an unoffered report rate in place, then checks the DPI
 * stage index against the stage count. Lighting items are checked field by field into a
 * LightRecord. Every check stops at the first failure and returns a ValueRefusal message; the only
 * shared state is the read-only rule table.
 */
#include "features/profiles/profile_values.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "base/number_text.h"
#include "features/dpi/dpi_scale.h"
#include "features/dpi/dpi_stages.h"
#include "features/lighting/lighting_rules.h"
#include "features/performance/performance_rules.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

constexpr int kMaxColour = 0xFFFFFF;  // COLORREF: three bytes
constexpr int kSwitchOff = 0;
constexpr int kSwitchOn = 1;

// A setting's rule: empty text when `value` passes, else what is wrong with it.
using Rule = std::string (*)(int value, const ProfileImportRules& rules);

// Both ends are inclusive: Range(2, 0, 1) gives "is not between 0 and 1", while Range(1, 0, 1)
// gives empty text.
std::string Range(int value, int low, int high) {
    if (value >= low && value <= high) return std::string();
    return "is not between " + DecimalText(low) + " and " + DecimalText(high);
}

std::string SwitchRule(int value, const ProfileImportRules&) {
    return Range(value, kSwitchOff, kSwitchOn);
}
std::string ColourRule(int value, const ProfileImportRules&) {
    return Range(value, 0, kMaxColour);
}
std::string StageCountRule(int value, const ProfileImportRules&) {
    return Range(value, dpi::kMinStageCount, dpi::kStageCount);
}
// The bounds are the DPI of the sensor grid's first and last positions, so any value between them
// passes, even off the grid.
std::string DpiRule(int value, const ProfileImportRules& rules) {
    const int last = dpi::LastPosition(rules.sensor_code, rules.variant);
    return Range(value, dpi::DpiOfPosition(rules.sensor_code, rules.variant, 0),
                 dpi::DpiOfPosition(rules.sensor_code, rules.variant, last));
}
std::string ResponseTimeRule(int value, const ProfileImportRules&) {
    return Range(value, performance::kMinResponseTime, performance::kMaxResponseTime);
}
std::string LiftOffRule(int value, const ProfileImportRules&) {
    return Range(value, performance::kLiftOffLow, performance::kLiftOffHigh);
}
// The value must be non-negative and set no bit outside the OR of every sensor bit. If the bits
// were 1 and 2, the mask would be 3: 3 passes and 4 is refused.
std::string SensorFlagRule(int value, const ProfileImportRules&) {
    int all = 0;
    for (const int bit : performance::kSensorBits) all |= bit;
    return value >= 0 && (value & ~all) == 0 ? std::string() : "is not a combination of the sensor switches";
}
// Only an exact match with one of the variant's offered sleep units passes.
std::string SleepRule(int value, const ProfileImportRules& rules) {
    for (const performance::SleepChoice& choice : performance::SleepChoices(rules.variant))
        if (choice.units == value) return std::string();
    return "is not one of the sleep times offered";
}
std::string ReportRateRule(int value, const ProfileImportRules&) {
    return performance::RateOfCode(value) ? std::string() : "is not a report rate code";
}

// The table is built on the first call and reused after that. Keys absent from it are never
// checked by a rule.
const std::map<std::string, Rule>& Rules() {
    static const std::map<std::string, Rule> rules = [] {
        std::map<std::string, Rule> table = {
            {setting::kDpiCount, StageCountRule},   {setting::kButtonRespondTime, ResponseTimeRule},
            {setting::kReportRate, ReportRateRule}, {setting::kSensorFlag, SensorFlagRule},
            {setting::kLiftoffHeight, LiftOffRule}, {setting::kSleepLight, SleepRule},
            {setting::kMoveWakeup, SwitchRule},     {setting::kMoveCloseLight, SwitchRule},
        };
        // Each DPI stage adds two keys, its value and its colour, so every stage's pair is
        // checked.
        for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
            table[setting::DpiGroupValue(stage)] = DpiRule;
            table[setting::DpiGroupRgb(stage)] = ColourRule;
        }
        return table;
    }();
    return rules;
}

// The stage index depends on the stage count the profile will have.
std::string CheckStageIndex(const std::vector<ImportedSetting>& settings) {
    const auto find = [&settings](const char* key) {
        return std::find_if(settings.begin(), settings.end(),
                            [key](const ImportedSetting& s) { return s.key == key; });
    };
    const auto index = find(setting::kDpiIndex);
    if (index == settings.end()) return std::string();
    const std::optional<int> value = StrictInt(index->text);
    if (!value) return ValueRefusal(index->where, index->text, "is not a number");
    // The count comes with the index (both are attributes of one element) and was checked before.
    const auto count = find(setting::kDpiCount);
    const int stages =
        count != settings.end() ? StrictInt(count->text).value_or(dpi::kStageCount) : dpi::kStageCount;
    // With a count of "3", an index of "3" becomes Range(3, 0, 2) and is refused with "(the stages
    // in use)" appended.
    const std::string wrong = Range(*value, 0, stages - 1);
    return wrong.empty() ? wrong : ValueRefusal(index->where, index->text, wrong + " (the stages in use)");
}

// Replaces a rate the mouse does not offer by the highest one it does.
void OfferedRate(ImportedSetting& rate, const ProfileImportRules& rules,
                 std::optional<RateReplacement>& replaced) {
    // The rate already passed ReportRateRule, so the value_or(0) fallback is not reached in that
    // path.
    const int code = StrictInt(rate.text).value_or(0);
    const std::vector<performance::ReportRate> offered = performance::OfferedRates(rules.highest_rate_index);
    // With nothing offered, the file's rate is kept and no replacement is reported.
    if (offered.empty()) return;
    for (const performance::ReportRate& r : offered)
        if (r.code == code) return;
    // The replacement is the last entry of the offered list.
    replaced = RateReplacement{code, offered.back().code};
    rate.text = DecimalText(offered.back().code);
}

// `value` is written only on success and is left untouched on refusal.
std::string CheckNumber(const std::string& where, const std::string& text, int low, int high, int& value) {
    const std::optional<int> number = StrictInt(text);
    if (!number) return ValueRefusal(where, text, "is not a number");
    const std::string wrong = Range(*number, low, high);
    if (!wrong.empty()) return ValueRefusal(where, text, wrong);
    value = *number;
    return std::string();
}

}  // namespace

// from_chars takes an optional '-' and digits. A leading '+', a space, trailing text or an
// out-of-range number all give nullopt.
std::optional<int> StrictInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string ValueRefusal(const std::string& where, const std::string& text, const std::string& what) {
    return where + " \"" + text + "\" " + what;
}

std::string CheckImportedSettings(std::vector<ImportedSetting>& settings, const ProfileImportRules& rules,
                                  std::optional<RateReplacement>& replaced) {
    for (ImportedSetting& setting : settings) {
        const auto rule = Rules().find(setting.key);
        // A key with no rule is taken as the file has it, even when it is not numeric.
        if (rule == Rules().end()) continue;  // not sent to the mouse
        const std::optional<int> value = StrictInt(setting.text);
        if (!value) return ValueRefusal(setting.where, setting.text, "is not a number");
        const std::string wrong = rule->second(*value, rules);
        if (!wrong.empty()) return ValueRefusal(setting.where, setting.text, wrong);
        // The rewrite happens only after the code passed its rule, so a value that is no rate code
        // at all refuses the file instead.
        if (setting.key == setting::kReportRate) OfferedRate(setting, rules, replaced);
    }
    return CheckStageIndex(settings);
}

// Any integer is accepted here, negative ones included.
std::string CheckActiveLightMode(const std::string& text, std::int32_t& mode) {
    const std::optional<int> number = StrictInt(text);
    if (!number) return ValueRefusal("Lightitems lightmode", text, "is not a number");
    mode = *number;
    return std::string();
}

// `row` is filled field by field, so a refusal leaves it partly written. Colours are labelled from
// 1: the first is "color_value1".
std::string CheckImportedLight(const ImportedLight& item, LightRecord& row) {
    int value = 0;
    if (std::string e = CheckNumber(item.where + " light_mode", item.mode, 0, INT32_MAX, value); !e.empty())
        return e;
    row.mode = value;
    if (std::string e =
            CheckNumber(item.where + " brightness", item.brightness, 0, lighting::kMaxLevel, value);
        !e.empty())
        return e;
    row.brightness = value;
    if (std::string e = CheckNumber(item.where + " speed", item.speed, 0, lighting::kMaxLevel, value);
        !e.empty())
        return e;
    row.speed = value;
    for (std::size_t i = 0; i < kLightColorCount; ++i) {
        const std::string where = item.where + " color_value" + DecimalText(static_cast<int>(i) + 1);
        if (std::string e = CheckNumber(where, item.colours[i], 0, kMaxColour, value); !e.empty()) return e;
        row.color_values[i] = value;
    }
    // These three values are copied without any range check.
    row.direction = item.direction;
    row.colorful = item.colorful;
    row.colorindex = item.colorindex;
    return std::string();
}

}  // namespace tarnwick

/*
 * Clamps the numbers typed into the macro page's delay and play fields, and builds the record
 * saved from the page, so stored values stay inside the fields' ranges.
 */
#include "features/macros/macro_settings.h"

#include <algorithm>

#include "base/number_text.h"

namespace tarnwick::macros {

int MaxPlayTimes(int device_type) {
    // Device types above 200 allow up to 255 plays; all others allow 999.
    return device_type > kLargeDeviceTypeAbove ? kMaxPlayTimesLargeType : kMaxPlayTimes;
}

ClampedField ClampField(std::string_view text, int low, int high) {
    const int read = ParseLeadingInt(text);
    const int value = std::clamp(read, low, high);
    // rewrite is set whenever clamping changed the number: "0" gives 1 and "20000" gives 10000,
    // both rewritten, while "50" is kept as typed.
    return ClampedField{value, value != read};
}

ClampedField ClampDelayTime(std::string_view text) {
    return ClampField(text, kMinDelayTime, kMaxDelayTime);
}

ClampedField ClampPlayTimes(std::string_view text, int device_type) {
    return ClampField(text, kMinPlayTimes, MaxPlayTimes(device_type));
}

ClampedField ClampPause(std::string_view text) {
    return ClampField(text, kMinDelayTime, kMaxDelayTime);
}

MacroRecord SettingsRecord(const MacroRecord& stored, const PageSettings& page, int device_type) {
    MacroRecord record = stored;
    record.delay_type = page.delay_type;
    record.delay_time = 0;
    // Delay time is 0 unless the rule is fixed; an empty field counts as "10".
    if (page.delay_type == kDelayFixed)
        record.delay_time =
            ClampDelayTime(page.delay_text.empty() ? std::string_view(kDefaultDelayText) : page.delay_text)
                .value;
    record.play_type = page.play_type;
    record.play_times = kMinPlayTimes;
    // Play times stay 1 outside count mode; with device type 250, "500" is clamped to 255.
    if (page.play_type == kPlayCount)
        record.play_times =
            ClampPlayTimes(page.play_text.empty() ? std::string_view(kDefaultPlayTimesText) : page.play_text,
                           device_type)
                .value;
    return record;
}

}  // namespace tarnwick::macros

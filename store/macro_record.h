// MacroRecord (one row of t_macro_data) and MacroEventRecord (one row of t_macrorecord).
// Plain value types; no thread rules. Macros belong to the device model, not to a profile.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// How AddMacro sets up a new macro.
inline constexpr std::int32_t kNewMacroPlayType = 0;
inline constexpr std::int32_t kNewMacroPlayTimes = 1;
inline constexpr std::int32_t kNewMacroDelayType = 1;
inline constexpr std::int32_t kNewMacroDelayTime = 0;

struct MacroRecord {
    std::int32_t macro_id = 0;
    std::string name{};  // UTF-8
    std::int32_t play_type = kNewMacroPlayType;
    std::int32_t play_times = kNewMacroPlayTimes;
    std::int32_t delay_type = kNewMacroDelayType;
    std::int32_t delay_time = kNewMacroDelayTime;

    bool operator==(const MacroRecord&) const = default;
};

// One event of a macro. The file's column order differs from this field order:
// record_id, macro_id, type, record_index, desc, value, delay_time.
struct MacroEventRecord {
    std::int32_t record_id = 0;
    std::int32_t macro_id = 0;
    std::int32_t type = 0;
    std::int32_t record_index = 0;  // events of a macro are ordered by this
    std::int32_t value = 0;
    std::int32_t delay_time = 0;
    std::string desc{};  // UTF-8

    bool operator==(const MacroEventRecord&) const = default;
};

}  // namespace tarnwick

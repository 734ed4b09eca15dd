// The setting rows every new profile starts with (t_configdata), in the order they are written.
// This is the complete list of per-profile setting keys: SetValue only updates existing rows.
// Constant data; safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/variant.h"

namespace tarnwick {

struct DefaultSetting {
    std::string_view key;
    std::string value;  // decimal text, except "version"
};

inline constexpr std::size_t kDefaultSettingCount = 39;

// The 39 defaults of `variant`, in order (variant B differs in move_wakeup, dpi_flag, dpi_count).
std::array<DefaultSetting, kDefaultSettingCount> DefaultSettings(Variant variant);

}  // namespace tarnwick

// LightRecord: one row of t_light_data, the settings of one lighting mode in one profile.
// Plain value type; no thread rules. Field meanings belong to the lighting model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/profile_record.h"

namespace tarnwick {

// Number of colour columns (color_value1 ... color_value7).
inline constexpr std::size_t kLightColorCount = 7;

// Values of LightRecord::status.
inline constexpr std::int32_t kLightInactive = 0;
inline constexpr std::int32_t kLightActive = 1;

struct LightRecord {
    std::int32_t light_id = 0;
    ProfileId profile = kNoProfile;
    std::string name{};  // UTF-8
    std::int32_t mode = 0;
    std::int32_t brightness = 0;
    std::int32_t speed = 0;
    std::int32_t direction = 0;
    std::int32_t colorful = 0;
    std::int32_t colorindex = 0;
    // color_values[0] is column color_value1, ... color_values[6] is color_value7.
    std::array<std::int32_t, kLightColorCount> color_values{};
    std::int32_t config_func = 0;
    std::int32_t reserved = 0;
    std::int32_t status = kLightInactive;  // kLightActive marks the profile's active mode

    bool operator==(const LightRecord&) const = default;
};

}  // namespace tarnwick

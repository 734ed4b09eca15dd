// ProfileId and ProfileRecord: one row of t_profile_data. Plain value type; no thread rules.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// Row id of a profile; assigned by the database from 1 on and never reused. 0 means "no profile".
using ProfileId = std::int32_t;

inline constexpr ProfileId kNoProfile = 0;

// Values of ProfileRecord::status.
inline constexpr std::int32_t kProfileInactive = 0;
inline constexpr std::int32_t kProfileActive = 1;

struct ProfileRecord {
    ProfileId profile = kNoProfile;
    std::string name{};  // UTF-8, shown to the user
    std::string app{};   // always empty in rows the program creates
    std::int32_t type = 0;
    std::int32_t status = kProfileInactive;  // kProfileActive marks the active profile

    bool operator==(const ProfileRecord&) const = default;
};

}  // namespace tarnwick

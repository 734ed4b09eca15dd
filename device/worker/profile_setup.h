// The profiles of a model at set-up (four named profiles in a new database, one active) and
// the lighting rows of a profile. Plain functions on the store; they run on the device worker
// inside the read tasks and the factory reset, and take the store lock per operation.
#pragma once

#include <functional>
#include <string>

#include "base/variant.h"
#include "store/profile_record.h"

namespace tarnwick {

class ConfigStore;
class DeviceDescription;

inline constexpr int kDefaultProfileCount = 4;
inline constexpr ProfileId kFirstProfile = 1;

struct ProfileSetUp {
    ProfileId active = kNoProfile;  // 0 when the store could not give one
    std::string name;               // the profile button's title
};

// Makes sure the model's profiles exist and one is active. A database without profiles gets
// profiles 1 to 4 named "<text 61> N"; in variant A each gets the description's defaults. A
// database with fewer than four (an interrupted first start) is completed the same way, the new
// ones named after their place, its active profile kept.
ProfileSetUp SetUpProfiles(ConfigStore& store, const DeviceDescription& description, Variant variant,
                           const std::string& profile_word);

// Adds one lighting row per mode the description enables when the profile has none, then
// marks mode 1 active (which may have no row).
void EnsureLightRows(ConfigStore& store, ProfileId profile, const DeviceDescription& description);

}  // namespace tarnwick

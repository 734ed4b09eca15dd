#include "device/worker/profile_setup.h"

#include <array>
#include <vector>

#include "app/text_ids.h"
#include "catalog/device_description.h"
#include "store/config_store.h"

namespace tarnwick {
namespace {

struct LightModeDefault {
    int zone;  // light_N of the description that enables the mode
    int mode;
    const char* name;
    int config_func;
    int label_text;
};

// Rows are created in this order; the names are stored only, the page shows the label text.
constexpr LightModeDefault kLightModes[] = {
    {1, 1, "流光", 0x03, text::kModeFlowingLight},    {2, 2, "呼吸", 0x813, text::kModeBreathing},
    {3, 3, "常亮", 0x11, text::kModeSteady},          {4, 4, "霓虹", 0x03, text::kModeNeon},
    {5, 5, "七彩波浪", 0x03, text::kModeRainbowWave}, {6, 0, "关闭", 0x00, text::kModeOff},
};

constexpr std::array<std::int32_t, kLightColorCount> kDefaultLightColours = {
    0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};
constexpr std::int32_t kDefaultBrightness = 4;
constexpr std::int32_t kDefaultSpeed = 2;
constexpr std::int32_t kDefaultColorful = 1;
constexpr std::int32_t kFirstLightMode = 1;

LightRecord DefaultLight(ProfileId profile, const LightModeDefault& mode) {
    LightRecord record;
    record.profile = profile;
    record.name = mode.name;
    record.mode = mode.mode;
    record.brightness = kDefaultBrightness;
    record.speed = kDefaultSpeed;
    record.colorful = kDefaultColorful;
    record.color_values = kDefaultLightColours;
    record.config_func = mode.config_func;
    record.reserved = mode.label_text;
    return record;
}

// Adds profiles until the model has four, each named by its place, as for a new database: an
// interrupted first start may have left only some of them. The active profile stays as it was.
void CompleteProfiles(ConfigStore& store, int present, const DeviceDescription& description, Variant variant,
                      const std::string& profile_word) {
    const ProfileId was_active = present > 0 ? store.GetActiveProfile() : kNoProfile;
    for (int n = present + 1; n <= kDefaultProfileCount; ++n) {
        ProfileRecord record;
        record.name = profile_word + " " + std::to_string(n);
        const ProfileId id = store.AddProfile(record);
        if (id == kNoProfile) continue;  // a closed or damaged store: nothing to fill
        store.SetActiveProfile(id);
        if (variant == Variant::A) description.WriteDefaults(false, store, variant);
    }
    store.SetActiveProfile(was_active >= kFirstProfile ? was_active : kFirstProfile);
}

}  // namespace

ProfileSetUp SetUpProfiles(ConfigStore& store, const DeviceDescription& description, Variant variant,
                           const std::string& profile_word) {
    {
        // One write transaction: a second process waits and then finds the profiles made, and an
        // interruption leaves none of them half made.
        ConfigStoreTransaction transaction = store.BeginWriteTransaction();
        std::vector<ProfileRecord> profiles;
        const int present = store.ListProfiles(profiles);
        if (present < kDefaultProfileCount) {
            CompleteProfiles(store, present, description, variant, profile_word);
            transaction.Commit();
        }
    }

    ProfileSetUp result;
    {
        const auto hold = store.HoldLock();
        result.active = store.GetActiveProfile();
        if (result.active < kFirstProfile) {
            store.SetActiveProfile(kFirstProfile);
            result.active = store.GetActiveProfile();
        }
    }
    store.GetProfileName(result.active, result.name);
    return result;
}

void EnsureLightRows(ConfigStore& store, ProfileId profile, const DeviceDescription& description) {
    if (store.CountLights(profile) >= 1) return;
    for (const LightModeDefault& mode : kLightModes) {
        if (description.light_zone(mode.zone)) store.AddLight(DefaultLight(profile, mode));
    }
    store.SetActiveLightMode(profile, kFirstLightMode);
}

}  // namespace tarnwick

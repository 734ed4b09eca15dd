// Fuzzes profile file import: every input is written to a file and imported into the active profile
// of a store kept in a scratch folder (tmpfs when available). Checks that a refused import leaves
// the profile exactly as it was and asks the worker for nothing, and that an accepted one names
// the profile after the file and asks for one full write.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/profiles/profile_file.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace {

using namespace tarnwick;

constexpr ProfileId kProfile = 1;
constexpr int kLightModes = 4;

struct Recorder : TaskQueue {
    void Queue(int task) override { tasks.push_back(task); }
    std::vector<int> tasks;
};

struct Snapshot {
    std::string name;
    std::vector<KeyFunction> keys;
    std::vector<LightRecord> lights;
    std::vector<std::string> settings;
    bool operator==(const Snapshot&) const = default;
};

std::vector<std::string> SettingKeys() {
    std::vector<std::string> keys = {setting::kDpiFlag,    setting::kDpiIndex,       setting::kDpiCount,
                                     setting::kReportRate, setting::kMoveCloseLight, setting::kESportsFlag};
    for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
        keys.push_back(setting::DpiGroupValue(stage));
        keys.push_back(setting::DpiGroupRgb(stage));
    }
    return keys;
}

Snapshot Take(ConfigStore& store) {
    Snapshot snapshot;
    store.GetProfileName(kProfile, snapshot.name);
    store.ListKeyFunctions(kProfile, snapshot.keys);
    store.ListLights(kProfile, snapshot.lights);
    for (const std::string& key : SettingKeys()) {
        std::string value;
        store.GetValue(kProfile, key, value);
        snapshot.settings.push_back(value);
    }
    return snapshot;
}

struct Fixture {
    std::filesystem::path folder;
    std::filesystem::path file;
    ConfigStore store;

    Fixture() {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        folder = std::filesystem::path(base) / ("tarnwick-profile-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "db");
        file = folder / "fuzzed.xml";
        if (!store.OpenForDevice(folder.string(), "fuzz") || store.AddProfile(ProfileRecord{}) != kProfile ||
            !store.SetActiveProfile(kProfile)) {
            std::abort();
        }
        for (int mode = 0; mode < kLightModes; ++mode) {
            LightRecord light;
            light.profile = kProfile;
            light.mode = mode;
            store.AddLight(light);
        }
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = TheFixture();
    {
        std::ofstream out(fixture.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Snapshot before = Take(fixture.store);
    Recorder tasks;
    // Lighting on or off by the input's length, so both readers get exercised.
    const bool lighting = size % 2 == 0;
    const ProfileImportResult result = ImportProfile(fixture.store, kProfile, lighting, fixture.file, tasks);
    if (result.ok) {
        if (tasks.tasks != std::vector<int>{kTaskWriteAllSettings} || result.new_name != "fuzzed")
            std::abort();
        std::string name;
        fixture.store.GetProfileName(kProfile, name);
        if (name != "fuzzed") std::abort();
        std::vector<KeyFunction> keys;
        fixture.store.ListKeyFunctions(kProfile, keys);
        for (const KeyFunction& key : keys) {
            if (key.macro_value == 0 && key.macro_value2 == 0) std::abort();
        }
        // Start the next input from a profile that does not carry the file's name.
        fixture.store.RenameProfile(kProfile, "before");
    } else if (result.error.empty() || !tasks.tasks.empty() || !(Take(fixture.store) == before)) {
        std::abort();
    }
    return 0;
}

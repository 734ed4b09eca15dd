// Fuzzes opening a database file of arbitrary bytes: every input becomes "<model>_data.db" in a
// scratch folder (tmpfs when available), then the store opens it and runs every read and a few
// writes. Checks that opening never fails for a writable folder (an unreadable file is moved aside
// and replaced) and that nothing crashes on odd tables, columns or values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/config_store.h"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

fs::path ScratchFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("tarnwick-store-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder / "db");
    return folder;
}

void ReadEverything(ConfigStore& store) {
    std::string text;
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    for (const ProfileRecord& p : profiles) {
        store.GetValue(p.profile, "dpi_index", text);
        store.GetProfileName(p.profile, text);
        std::vector<KeyFunction> keys;
        store.ListKeyFunctions(p.profile, keys);
        std::vector<LightRecord> lights;
        store.ListLights(p.profile, lights);
        store.GetActiveLightMode(p.profile);
        store.CountLights(p.profile);
    }
    store.GetActiveProfile();
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    for (const MacroRecord& m : macros) {
        std::vector<MacroEventRecord> events;
        store.ListMacroEvents(m.macro_id, events);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = ScratchFolder();
    const fs::path db = folder / "db";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(db, error)) fs::remove(entry.path(), error);
    {
        std::ofstream out(db / "F_data.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ConfigStore store;
    if (!store.OpenForDevice(folder.string() + "/", "F")) std::abort();
    ReadEverything(store);
    store.SetValue(1, "dpi_index", "2");
    store.SaveKeyFunction({.profile = 1, .key_code = 1, .macro_value = 1});
    store.AddMacroEvents({{.macro_id = 1, .desc = "x"}});
    ReadEverything(store);
    if (!store.Close()) std::abort();
    return 0;
}

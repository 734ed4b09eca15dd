// Fuzzes both macro file imports: every input is written to a file and read by the single-macro
// and the several-macro import into a store kept in a scratch folder (tmpfs when available).
// Checks that a refused import adds nothing, that an accepted one adds exactly the macros it
// reports, under new ids, and that the macros already there are never changed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/macros/macro_file.h"
#include "store/config_store.h"

namespace {

using namespace tarnwick;

// Macros kept before the store is emptied again, so it does not grow without end.
constexpr std::size_t kMaxMacros = 2000;

struct Fixture {
    std::filesystem::path folder;
    std::filesystem::path file;
    ConfigStore store;
    MacroRecord resident;  // present throughout; an import must never change it
    std::vector<MacroEventRecord> resident_events;

    Fixture() {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        folder = std::filesystem::path(base) / ("tarnwick-macro-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "db");
        file = folder / "fuzzed.xml";
        if (!store.OpenForDevice(folder.string(), "fuzz")) std::abort();
        resident = MacroRecord{0, "resident", 1, 2, 2, 30};
        resident.macro_id = store.InsertMacro(resident);
        MacroEventRecord event{0, resident.macro_id, 2, 0, 65, 7, "↓  A"};
        if (resident.macro_id <= 0 || store.AddMacroEvent(event) <= 0) std::abort();
        store.ListMacroEvents(resident.macro_id, resident_events);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    void CheckResident() {
        MacroRecord now;
        std::vector<MacroEventRecord> events;
        if (!store.GetMacro(resident.macro_id, now) || !(now == resident)) std::abort();
        store.ListMacroEvents(resident.macro_id, events);
        if (events != resident_events) std::abort();
    }

    void Trim(std::vector<MacroRecord>& macros) {
        if (macros.size() < kMaxMacros) return;
        for (const MacroRecord& macro : macros) {
            if (macro.macro_id != resident.macro_id) store.DeleteMacro(macro.macro_id);
        }
        store.ListMacros(macros);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void Check(Fixture& fixture, const MacroImportResult& result, const std::vector<MacroRecord>& before) {
    std::vector<MacroRecord> after;
    fixture.store.ListMacros(after);
    if (!result.ok) {
        if (result.error.empty() || !result.added.empty() || after != before) std::abort();
        return;
    }
    if (after.size() != before.size() + result.added.size()) std::abort();
    std::int32_t last_id = before.empty() ? 0 : before.back().macro_id;
    for (std::size_t i = 0; i < result.added.size(); ++i) {
        const MacroRecord& stored = after[before.size() + i];
        if (stored.macro_id != result.added[i].macro_id || stored.name != result.added[i].name) std::abort();
        if (stored.macro_id <= last_id) std::abort();
        last_id = stored.macro_id;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = TheFixture();
    {
        std::ofstream out(fixture.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<MacroRecord> before;
    fixture.store.ListMacros(before);
    fixture.Trim(before);
    const MacroImportResult single = ImportMacro(fixture.store, fixture.file);
    Check(fixture, single, before);
    // A single-macro import of a loadable macro file always adds exactly one macro.
    if (single.ok && single.added.size() != 1) std::abort();

    fixture.store.ListMacros(before);
    Check(fixture, ImportMacros(fixture.store, fixture.file), before);
    fixture.CheckResident();
    return 0;
}

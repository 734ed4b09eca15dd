// ConfigStore operations next to raw SQLite running the same statements with prepared statements
// kept between calls, on files of the same shape in the same run.
//   tarnwick_store_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/config_store.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Every read and write in this file goes to profile 1.
constexpr ProfileId kProfile = 1;
constexpr int kButtons = 8;
constexpr int kLightModes = 8;
constexpr int kMacroEvents = 1000;
// The raw macro benchmark deletes with a literal macro_id = 1, which has to match this value.
constexpr int kMacroId = 1;

// The settings read on each profile-read iteration, in the same order for the store and for raw
// SQLite.
const char* const kSettingKeys[] = {
    "version",
    "sleep_light",
    "move_wakeup",
    "move_closelight",
    "liftoff_height",
    "report_rate",
    "report_rate_wireless",
    "report_count",
    "report_flag",
    "button_respondtime",
    "sensor_flag",
    "scroll_flag",
    "e-sports_flag",
    "leftbtn_lock",
    "dpi_flag",
    "dpi_index",
    "dpi_count",
    "dpi_group0_value",
    "dpi_group1_value",
    "dpi_group2_value",
    "dpi_group3_value",
    "dpi_group4_value",
    "dpi_group5_value",
    "dpi_group6_value",
    "dpi_group7_value",
    "dpi_group0_rgb",
    "dpi_group1_rgb",
    "dpi_group2_rgb",
    "dpi_group3_rgb",
    "dpi_group4_rgb",
    "dpi_group5_rgb",
    "dpi_group6_rgb",
    "dpi_group7_rgb",
    "dpi_group8_rgb",
    "mouse_speed",
    "mouse_sensitivity",
    "wheel_scrollflag",
    "wheel_scrolllines",
    "doubleclick_time",
};

// Builds a key function for profile 1 with macro type 1 and description "Left"; its other fields
// keep their defaults. Populate passes code 0–7 with values 1–8, and the save benchmarks always
// pass code 0, so they keep replacing the same button.
KeyFunction Button(int code, int value) {
    return {
        .profile = kProfile, .key_code = code, .macro_type = 1, .macro_value = value, .macro_desc = "Left"};
}

// Event i gets type i % 2, index i and value 65 + i % 26: for example, i = 27 gives type 1 and
// value 66. Every event has a delay of 10.
std::vector<MacroEventRecord> MacroEvents() {
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < kMacroEvents; ++i) {
        events.push_back({.macro_id = kMacroId,
                          .type = i % 2,
                          .record_index = i,
                          .value = 65 + i % 26,
                          .delay_time = 10,
                          .desc = "A"});
    }
    return events;
}

// A data folder with two model files: one used through ConfigStore, one through raw SQLite.
class Files {
  public:
    // Both model files are filled by the same Populate, so the store and raw SQLite work on data
    // of the same shape; only the "store" file stays open through ConfigStore.
    Files() {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "db");
        for (const char* model : {"store", "raw"}) Populate(model);
        store_.OpenForDevice(root_.string() + "/", "store");
    }
    // The store is closed before the folder is removed, and a failed removal is ignored through
    // the error code.
    ~Files() {
        store_.Close();
        std::error_code error;
        fs::remove_all(root_, error);
    }
    ConfigStore& store() { return store_; }
    std::string RawPath() const { return (root_ / "db" / "raw_data.db").string(); }

  private:
    // Adds 4 profiles, 8 key functions and 8 lights (modes 0–7) to profile 1, plus one macro. It
    // uses its own ConfigStore, which is closed at the end so the file is complete before it is
    // opened again.
    void Populate(const char* model) {
        ConfigStore store;
        store.OpenForDevice(root_.string() + "/", model);
        for (int i = 0; i < 4; ++i) store.AddProfile({.name = "Profile"});
        for (int code = 0; code < kButtons; ++code) store.SaveKeyFunction(Button(code, code + 1));
        for (int mode = 0; mode < kLightModes; ++mode)
            store.AddLight({.profile = kProfile, .name = "m", .mode = mode});
        store.AddMacro("macro");
        store.Close();
    }

    fs::path root_;
    ConfigStore store_;
};

// Created on first use, including from Raw's constructor, and shared by every benchmark; its
// folder is removed when the program exits. Values written by one benchmark therefore remain for
// the ones that run after it.
Files& SharedFiles() {
    static Files files;
    return files;
}

// Raw SQLite with kept statements: the floor the store is measured against.
class Raw {
  public:
    // Setting synchronous to OFF means commits do not wait for the disk to sync, so raw write
    // timings leave out that wait.
    Raw() {
        sqlite3_open_v2(SharedFiles().RawPath().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous = OFF; ", nullptr, nullptr, nullptr);
    }
    // Kept statements are finalized before the connection is closed; SQLite will not close a
    // connection that still has unfinalized statements.
    ~Raw() {
        for (sqlite3_stmt* s : kept_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    // Each statement is prepared once per benchmark, outside the timed loop; the persistent flag
    // marks it as long-lived, and kept_ holds it until the destructor.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        kept_.push_back(s);
        return s;
    }
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> kept_;
};

// sqlite3_column_text returns null for a NULL column, which becomes an empty string here.
std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text) : std::string();
}

// ---- GetValue ----

void BM_Store_GetValue(benchmark::State& state) {
    ConfigStore& store = SharedFiles().store();
    std::string value;
    for (auto _ : state) {
        store.GetValue(kProfile, "dpi_group3_value", value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Store_GetValue);

// Resets and rebinds the kept statement, then takes only the first row; when no row matches, it
// returns an empty string. SQLITE_STATIC requires the key to outlive the step, which string
// literals do.
std::string RawGetValue(sqlite3_stmt* s, const char* key) {
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, kProfile);
    sqlite3_bind_text(s, 2, key, -1, SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_ROW ? Text(s, 0) : std::string();
}

void BM_Raw_GetValue(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* s = raw.Prepare("SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    for (auto _ : state) benchmark::DoNotOptimize(RawGetValue(s, "dpi_group3_value"));
}
BENCHMARK(BM_Raw_GetValue);

// ---- SetValue ----

void BM_Store_SetValue(benchmark::State& state) {
    ConfigStore& store = SharedFiles().store();
    int i = 0;
    // The value alternates: i = 1 writes "2" and i = 2 writes "3", so every call stores a
    // different value from the one before.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SetValue(kProfile, "dpi_index", (++i & 1) ? "2" : "3"));
}
BENCHMARK(BM_Store_SetValue);

void BM_Raw_SetValue(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* s = raw.Prepare("UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    int i = 0;
    for (auto _ : state) {
        sqlite3_reset(s);
        // Uses the same "2"/"3" alternation as the store benchmark.
        sqlite3_bind_text(s, 1, (++i & 1) ? "2" : "3", -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, kProfile);
        sqlite3_bind_text(s, 3, "dpi_index", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(s));
    }
}
BENCHMARK(BM_Raw_SetValue);

// ---- SaveKeyFunction (delete + insert) ----

void BM_Store_SaveKeyFunction(benchmark::State& state) {
    ConfigStore& store = SharedFiles().store();
    int i = 0;
    // Each call replaces button 0 with a new macro value.
    for (auto _ : state) benchmark::DoNotOptimize(store.SaveKeyFunction(Button(0, ++i)));
}
BENCHMARK(BM_Store_SaveKeyFunction);

void BM_Raw_SaveKeyFunction(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* del =
        raw.Prepare("DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
    sqlite3_stmt* ins = raw.Prepare(
        "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
        "macro_value, macro_value2, macro_value3, macro_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int i = 0;
    for (auto _ : state) {
        const KeyFunction k = Button(0, ++i);
        sqlite3_reset(del);
        sqlite3_bind_int(del, 1, k.profile);
        sqlite3_bind_int(del, 2, k.fn_layer);
        sqlite3_bind_int(del, 3, k.key_code);
        sqlite3_step(del);
        sqlite3_reset(ins);
        // The values array is indexed by parameter number and covers integer parameters 1–4 and
        // 6–9. Entries 0 and 5 are only padding, because parameter 5, like 10, is text.
        for (int p : {1, 2, 3, 4, 6, 7, 8, 9}) {
            const int values[] = {0, k.profile,    k.fn_layer,    k.key_code,     k.layout_value,
                                  0, k.macro_type, k.macro_value, k.macro_value2, k.macro_value3};
            sqlite3_bind_int(ins, p, values[p]);
        }
        sqlite3_bind_text(ins, 5, k.layout_desc.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 10, k.macro_desc.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(ins);
        // sqlite3_db_handle gives back the connection that owns the statement, so this reads the
        // rowid of the row just inserted.
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(sqlite3_db_handle(ins)));
    }
}
BENCHMARK(BM_Raw_SaveKeyFunction);

// ---- Full profile read: 39 values, button rows, lighting rows ----

void BM_Store_ProfileRead(benchmark::State& state) {
    ConfigStore& store = SharedFiles().store();
    std::string value;
    std::vector<KeyFunction> keys;
    std::vector<LightRecord> lights;
    for (auto _ : state) {
        for (const char* key : kSettingKeys) store.GetValue(kProfile, key, value);
        // ListKeyFunctions and ListLights fill the vectors that the counters read after the loop,
        // so the counters report the sizes from the last iteration.
        store.ListKeyFunctions(kProfile, keys);
        store.ListLights(kProfile, lights);
        benchmark::DoNotOptimize(lights.data());
    }
    state.counters["buttons"] = static_cast<double>(keys.size());
    state.counters["lights"] = static_cast<double>(lights.size());
}
BENCHMARK(BM_Store_ProfileRead);

void BM_Raw_ProfileRead(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* get = raw.Prepare("SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    // SELECT * is decoded by column position (0, 3, 5, 7, 10), so this depends on the order of the
    // table's columns. Only fn_layer 0 is read.
    sqlite3_stmt* keys = raw.Prepare("SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?");
    sqlite3_stmt* lights = raw.Prepare("SELECT * FROM t_light_data WHERE profile = ?");
    std::vector<KeyFunction> key_list;
    std::vector<LightRecord> light_list;
    for (auto _ : state) {
        for (const char* key : kSettingKeys) benchmark::DoNotOptimize(RawGetValue(get, key));
        key_list.clear();
        sqlite3_reset(keys);
        sqlite3_bind_int(keys, 1, kProfile);
        sqlite3_bind_int(keys, 2, 0);
        while (sqlite3_step(keys) == SQLITE_ROW) {
            KeyFunction k;
            k.key_id = sqlite3_column_int(keys, 0);
            k.key_code = sqlite3_column_int(keys, 3);
            k.layout_desc = Text(keys, 5);
            k.macro_value = sqlite3_column_int(keys, 7);
            k.macro_desc = Text(keys, 10);
            key_list.push_back(std::move(k));
        }
        light_list.clear();
        sqlite3_reset(lights);
        sqlite3_bind_int(lights, 1, kProfile);
        while (sqlite3_step(lights) == SQLITE_ROW) {
            LightRecord l;
            l.light_id = sqlite3_column_int(lights, 0);
            l.name = Text(lights, 2);
            // The seven colour values come from columns 9–15 and the status from column 18, also
            // by position.
            for (int c = 0; c < 7; ++c) l.color_values[c] = sqlite3_column_int(lights, 9 + c);
            l.status = sqlite3_column_int(lights, 18);
            light_list.push_back(std::move(l));
        }
        benchmark::DoNotOptimize(light_list.data());
    }
}
BENCHMARK(BM_Raw_ProfileRead);

// ---- AddMacroEvents of 1000 events, one transaction ----

void BM_Store_AddMacroEvents1000(benchmark::State& state) {
    ConfigStore& store = SharedFiles().store();
    const std::vector<MacroEventRecord> events = MacroEvents();
    for (auto _ : state) {
        // Timing is paused while macro 1's earlier events are deleted, so only the insertion is
        // measured and every iteration starts from an empty macro.
        state.PauseTiming();
        store.DeleteMacroEvents(kMacroId);
        state.ResumeTiming();
        store.AddMacroEvents(events);
    }
}
BENCHMARK(BM_Store_AddMacroEvents1000)->Unit(benchmark::kMillisecond);

void BM_Raw_AddMacroEvents1000(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* ins = raw.Prepare(
        "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) VALUES (?, ?, ?, "
        "?, ?, ?)");
    const std::vector<MacroEventRecord> events = MacroEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the same macro as the store benchmark, with timing paused the same way.
        raw.Exec("DELETE FROM t_macrorecord WHERE macro_id = 1");
        state.ResumeTiming();
        // BEGIN and END wrap the 1000 inserts in one transaction, so they are committed once
        // rather than one by one.
        raw.Exec("BEGIN");
        for (const MacroEventRecord& e : events) {
            sqlite3_reset(ins);
            sqlite3_bind_int(ins, 1, e.macro_id);
            sqlite3_bind_int(ins, 2, e.type);
            sqlite3_bind_int(ins, 3, e.record_index);
            sqlite3_bind_text(ins, 4, e.desc.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(ins, 5, e.value);
            sqlite3_bind_int(ins, 6, e.delay_time);
            sqlite3_step(ins);
        }
        raw.Exec("END");
    }
}
BENCHMARK(BM_Raw_AddMacroEvents1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick

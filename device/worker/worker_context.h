// WorkerContext: what the device engine works with (its explicit dependencies) and the state
// the main window shares with the device worker (selected type, flags, battery, DPI limits,
// read-once set). One per main window; the front end wires the process-wide objects in.
//
// Thread rules: the flags marked atomic are written by the window thread and the worker; every
// other field belongs to the worker thread (the window reads none of them directly). The
// connection helpers below run on the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/variant.h"
#include "device/exchange_result.h"
#include "device/transport_sleep.h"
#include "store/profile_record.h"

namespace tarnwick {

class AppRegistry;
class ConfigStore;
class DeviceCatalog;
class DeviceDescription;
class DeviceView;
class HidDeviceManager;
class UpdateTaskHandler;
struct HidChannel;

// An interface text by number from the current language file; empty when unknown.
using TextSource = std::function<std::string(int number)>;

struct WorkerParts {
    HidDeviceManager& manager;
    ConfigStore& store;
    const DeviceCatalog& catalog;
    DeviceDescription& description;
    DeviceView& view;
    AppRegistry& registry;
    TextSource texts;
    std::filesystem::path program_folder;
    Variant variant = Variant::A;
    // The prescribed pauses (1, 100, 500 ms ...); tests pass a recorder.
    SleepFunction pause = RealSleep();
    UpdateTaskHandler* updates = nullptr;  // null: the update tasks do nothing
};

// The DPI limits before every state read, until the sensor is known.
inline constexpr int kDefaultDpiStep = 50;
inline constexpr int kDefaultDpiMax = 26000;
inline constexpr int kMinStoredDpi = 50;

struct WorkerState {
    // Shared with the window thread.
    std::atomic<bool> poll_enabled{false};
    std::atomic<bool> link_up{false};
    std::atomic<bool> device_present{false};
    std::atomic<int> selected_type{0};
    std::atomic<ProfileId> active_profile{1};
    std::atomic<bool> macro_pending{false};
    std::atomic<int> pending_button{-1};
    std::atomic<bool> forget_reads{false};  // empty read_once before the next task

    // Worker only.
    std::uint8_t link_state = 0;
    std::uint8_t battery_a = 0;
    std::uint8_t battery_b = 0;
    std::uint16_t sensor_code = 0;
    int dpi_step = kDefaultDpiStep;
    int dpi_max = kDefaultDpiMax;
    int highest_rate_index = 0;
    // The values last shown on the DPI and lighting pages (the pages set them as well).
    std::atomic<int> stage_count{0};
    std::atomic<int> selected_stage{0};
    std::atomic<int> light_effect{0};
    std::string mouse_firmware;
    std::set<int> read_once;
    // What the device list shows per type: online state, so the engine can count online entries.
    std::map<int, int> listed_online;
};

struct WorkerContext {
    WorkerParts parts;
    WorkerState state;
    // Exchanges made since the counter was last reset (for the benchmarks and the CLI).
    int exchange_count = 0;
    // Told the command code and result of every exchange (a front end that explains failures).
    std::function<void(std::uint8_t command, const ExchangeResult& result)> exchange_observer;

    explicit WorkerContext(WorkerParts given) : parts(std::move(given)) {}

    std::string Text(int number) const { return parts.texts ? parts.texts(number) : std::string(); }
    // The selected type goes to the window's copy, the manager (cache cleared) and "DeviceType".
    void SelectType(int device_type);
    // The connection mode of the active interface; -1 without one.
    int ActiveMode();
    // Refreshes the pages (the lighting page only when the model has lighting).
    void RefreshPages(bool with_macros = true);
    // The DPI page; the shown stage count and selection follow the store.
    void RefreshDpiPage();
    // The lighting page, when the model has one, after making sure the profile has its rows.
    void RefreshLightingPage();
    // After a failed exchange: mark a receiver-connected mouse as still linked.
    void HandleExchangeFailure();
    // The version labels after a successful read.
    void ShowVersions();
    // Profiles of the model set up; the active one becomes the window's and its name the title.
    void SetUpProfiles();
    // Device list entry state, mirrored for the online count.
    void SetDeviceState(int device_type, int mode, int online_state);
    int OnlineDeviceCount() const;
};

}  // namespace tarnwick

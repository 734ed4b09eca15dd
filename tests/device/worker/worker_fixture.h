// A device worker wired to the simulator, a scratch store and registry, the shipped catalogue
// and a recording view. Runs the worker on the test thread (RunTask / PollOnce) unless a test
// starts it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_registry.h"
#include "base/diag_log.h"
#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "device/forwarding_backend.h"
#include "device/hid_device_manager.h"
#include "device/sensor_limits.h"
#include "device/worker/device_view.h"
#include "device/worker/device_worker.h"
#include "device/worker/engine.h"
#include "sim/sim_backend.h"
#include "store/config_store.h"
#include "support/change_signal.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {

// Loads the catalogue from the program folder and its skins subfolder. Only the catalogue part of
// the load result is kept.
inline std::shared_ptr<DeviceCatalog> LoadTestCatalog(const std::filesystem::path& program_folder) {
    return std::make_shared<DeviceCatalog>(
        LoadDeviceCatalog(program_folder, program_folder / "skins").catalog);
}

// Every view call as one line of text, in call order.
class RecordingView final : public DeviceView {
  public:
    // Returns a copy taken under the lock, so a test can scan it while the worker thread keeps
    // adding calls.
    std::vector<std::string> Calls() const {
        std::lock_guard guard(mutex_);
        return calls_;
    }
    // Matches a whole line exactly, so "SetDeviceState 11 1 1" does not match "SetDeviceState 11 1
    // 10".
    bool Saw(const std::string& call) const {
        const auto calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        const auto calls = Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Clearing tells no signal; only Add does.
    void Clear() {
        std::lock_guard guard(mutex_);
        calls_.clear();
    }
    // Told after every call, so a test can wait for the one it needs.
    void SetSignal(ChangeSignal* signal) { signal_ = signal; }

    void RefreshPage(DevicePage page) override {
        Add("RefreshPage " + std::to_string(static_cast<int>(page)));
    }
    void DescriptionLoaded(const DescriptionLoad& found) override {
        Add("DescriptionLoaded " + std::to_string(found.file_read));
    }
    void SetProfileTitle(const std::string& name) override { Add("SetProfileTitle " + name); }
    void ShowBattery(int a, int b) override { Add(Line("ShowBattery", a, b)); }
    void ShowDeviceListBattery(int type, int a, int b) override {
        Add(Line("ShowDeviceListBattery", type, a, b));
    }
    void SetStatusLabel(const std::string& text) override { Add("SetStatusLabel " + text); }
    void SetAllDeviceState(int state) override { Add(Line("SetAllDeviceState", state)); }
    void SetDeviceState(int type, int mode, int online) override {
        Add(Line("SetDeviceState", type, mode, online));
    }
    void SetDeviceVersion(int type, int release) override { Add(Line("SetDeviceVersion", type, release)); }
    void SetSelectDevice(int type) override { Add(Line("SetSelectDevice", type)); }
    void ShowNoDevice() override { Add("ShowNoDevice"); }
    // Each refused node adds its path, then busy for kBusy or denied for any other error. A
    // permission refusal on one node therefore records "ShowNoAccess <path> denied".
    void ShowNoAccess(const std::vector<RefusedInterface>& refused) override {
        std::string line = "ShowNoAccess";
        for (const RefusedInterface& node : refused)
            line += " " + node.path + (node.error == HidOpenError::kBusy ? " busy" : " denied");
        Add(line);
    }
    void ShowDeviceList() override { Add("ShowDeviceList"); }
    void ShowDeviceViews() override { Add("ShowDeviceViews"); }
    void CloseTransientWindows() override { Add("CloseTransientWindows"); }
    void StopMacroRecording() override { Add("StopMacroRecording"); }
    void SetDpiLimits(const SensorLimits& limits) override {
        Add(Line("SetDpiLimits", limits.step, limits.max_dpi));
    }
    void SetHighestRateIndex(int index) override { Add(Line("SetHighestRateIndex", index)); }
    void SelectStageCount(int count) override { Add(Line("SelectStageCount", count)); }
    void SelectStage(int stage, int dpi) override { Add(Line("SelectStage", stage, dpi)); }
    void ShowDpiStages(const DpiStageDisplay& s) override {
        Add(Line("ShowDpiStages", s.count, s.selected, s.slider_dpi));
    }
    void ShowDpiTip(int dpi) override { Add(Line("ShowDpiTip", dpi)); }
    void SelectReportRate(int rate) override { Add(Line("SelectReportRate", rate)); }
    void ShowVersions(const VersionDisplay& v) override {
        // The four fields are always joined by " | ", even when empty. That is why an expected
        // line can end in " | " or hold "|  |".
        Add("ShowVersions " + v.mouse_line + " | " + v.receiver_line + " | " + v.mouse_action + " | " +
            v.receiver_action);
    }
    void MacroTooLong(int button, int entries) override { Add(Line("MacroTooLong", button, entries)); }

    // The update calls are accepted but not recorded, so they never appear in Calls().
    void SetProgramUpdateLabel(const std::string&) override {}
    void EnableProgramUpdateButton(bool) override {}
    void SetFirmwareUpdateLabel(const std::string&) override {}
    void EnableFirmwareUpdateButton(bool) override {}
    void PostUpdateOffer(update::OfferKind) override {}
    void PostDownloadProgress(int) override {}
    void ShowFirmwareStep(const std::string&, int) override {}
    void EndFirmwareDialog() override {}
    void EndProgramForInstaller() override {}

  private:
    // Appends each integer with a leading space, in argument order; for example ShowBattery(80, 3)
    // records "ShowBattery 80 3".
    template <typename... Ints>
    static std::string Line(const char* name, Ints... values) {
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        return line;
    }
    // The line is stored under the lock, and the lock is dropped before the signal is told. A
    // waiter woken by Notify that reads Calls() then finds the new line.
    void Add(std::string call) {
        {
            std::lock_guard guard(mutex_);
            calls_.push_back(std::move(call));
        }
        if (signal_ != nullptr) signal_->Notify();
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    // Null until SetSignal is called; without a signal, calls are only recorded.
    ChangeSignal* signal_ = nullptr;
};

// Tells a signal of every write the simulator takes.
class SimWriteSignal final : public sim::SimListener {
  public:
    explicit SimWriteSignal(ChangeSignal& signal) : signal_(signal) {}
    // Every write notifies, whatever its interface or bytes; each waiter rechecks its own
    // condition.
    void OnSimWrite(const sim::SimWrite&) override { signal_.Notify(); }

  private:
    ChangeSignal& signal_;
};

// Collects the diagnostic log while it lives.
class LogCapture {
  public:
    // Installs a sink that stores each message, dropping the level, and keeps the sink it
    // replaced. The destructor puts that sink back, so captures nest when they are destroyed in
    // reverse order.
    LogCapture() {
        previous_ = SetDiagLogSink([this](int, const std::string& message) {
            std::lock_guard guard(mutex_);
            lines_.push_back(message);
        });
    }
    ~LogCapture() { SetDiagLogSink(previous_); }
    // Matches a substring of any captured line, so a test can look for a command byte such as
    // "0x14" inside a longer message.
    bool Contains(const std::string& text) const {
        std::lock_guard guard(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    DiagLogSink previous_;
};

inline constexpr int kVireoType = 11;  // catalogue model with modes 0x5A01 (cable) and 0x5A02 (receiver)
// Model code given to every simulated mouse built from MouseConfig().
inline constexpr char kVireoCode[] = "TW01";

// Text lookup given to the engine. Text 61 reads "Profile", which is why new profiles are named
// "Profile 1" to "Profile 4". Every other number reads "T" followed by the number, so tests match
// labels such as "SetStatusLabel T50" by text number.
inline std::string TestText(int number) {
    return number == 61 ? "Profile" : "T" + std::to_string(number);
}

// Builds the whole engine in its constructor and exposes its store, catalogue, description,
// manager and worker. Members are public, so tests and nested listeners reach them directly.
// Declaration order matters: temp_, registry_, drop_command_, sim_ and view_ are all built before
// engine_, which MakeEngine needs, and the references are bound after it.
class WorkerFixture {
  public:
    explicit WorkerFixture(Variant variant = Variant::A,
                           std::filesystem::path program_folder = SourceDir() / "data")
        : program_folder_(std::move(program_folder)),
          registry_(temp_.path() / "registry.ini", "SOFTWARE\\Tarnwick"),
          engine_(MakeEngine(variant)),
          store_(engine_->store()),
          catalog_(engine_->catalog()),
          description_(engine_->description()),
          manager_(&engine_->manager()),
          worker_(&engine_->worker()) {
        // From here on, every view call and every simulator write wakes WaitFor.
        view_.SetSignal(&changes_);
        sim_.AddSimListener(&sim_writes_);
    }

    ~WorkerFixture() {
        // The engine goes first, while the simulator and view it uses still exist; only then is
        // the write listener detached.
        engine_.reset();
        sim_.RemoveSimListener(&sim_writes_);
    }

    // Waits until `done` holds, checking again after each view call and each write the mouse
    // takes: everything the worker does ends in one of them. A generous cap for a busy machine.
    bool WaitFor(const std::function<bool()>& done) { return changes_.WaitFor(done); }

    sim::SimMouseConfig MouseConfig() const {
        sim::SimMouseConfig config;
        config.model_code = kVireoCode;
        return config;
    }

    // Copy of the worker pauses recorded so far, in order; transport pauses are not recorded.
    std::vector<std::chrono::milliseconds> Pauses() const {
        std::lock_guard guard(pause_mutex_);
        return pauses_;
    }

    // The command bytes written to the command interfaces, in order.
    std::vector<std::uint8_t> Commands() const {
        // Byte 1 of each command-interface write is taken as the command code. Writes of one byte
        // or less, and writes to other interfaces, are skipped.
        std::vector<std::uint8_t> codes;
        for (const sim::SimWrite& write : sim_.Writes()) {
            if (write.interface_number == sim::kSimCommandInterface && write.bytes.size() > 1) {
                codes.push_back(write.bytes[1]);
            }
        }
        return codes;
    }
    // Same filter as Commands(), but keeps whole writes for one code, such as the 0x17 write a
    // first read ends with.
    std::vector<sim::SimWrite> CommandWrites(std::uint8_t code) const {
        std::vector<sim::SimWrite> found;
        for (const sim::SimWrite& write : sim_.Writes()) {
            if (write.interface_number == sim::kSimCommandInterface && write.bytes.size() > 1 &&
                write.bytes[1] == code)
                found.push_back(write);
        }
        return found;
    }

    std::string Setting(ProfileId profile, const std::string& key) {
        std::string value;
        store_.GetValue(profile, key, value);
        return value;
    }
    // Writes to whichever profile the worker holds active. It is void so that ASSERT_TRUE can end
    // the test when the store refuses.
    void SetSetting(const std::string& key, const std::string& value) {
        ASSERT_TRUE(store_.SetValue(worker_->context().state.active_profile, key, value));
    }
    ProfileId Active() { return worker_->context().state.active_profile; }

    TempDir temp_;
    std::filesystem::path program_folder_;
    AppRegistry registry_;
    // Command byte that the forwarding backend drops. Byte 1 is unsigned, so -1 matches nothing,
    // and no request is dropped until a test sets this.
    std::atomic<int> drop_command_{-1};
    ChangeSignal changes_;
    sim::SimBackend sim_;
    SimWriteSignal sim_writes_{changes_};
    RecordingView view_;
    std::unique_ptr<Engine> engine_;
    // References into the engine, valid only while engine_ lives.
    ConfigStore& store_;
    const DeviceCatalog& catalog_;
    DeviceDescription& description_;
    HidDeviceManager* manager_;
    DeviceWorker* worker_;

  private:
    std::unique_ptr<Engine> MakeEngine(Variant variant) {
        registry_.ReadInt(kRegLcid);  // creates the key, as start-up does
        // Stores the unmatched device type, so the first start read picks a model on its own, as
        // SelectionAmongTwoModelsFollowsDeviceType relies on.
        registry_.WriteInt(kRegDeviceType, kUnmatchedDeviceType);
        std::filesystem::create_directories(temp_.path() / "data" / "db");  // start-up makes it
        EngineConfig config;
        config.variant = variant;
        config.program_folder = program_folder_;
        config.user_data_folder = temp_.path() / "data";
        config.registry = &registry_;
        config.texts = TestText;
        // The manager drives the simulator the test keeps; a request whose command byte is
        // drop_command_ never reaches the mouse (so it is never answered).
        config.backend = std::make_shared<ForwardingBackend>(
            ForwardingBackend::Borrow(sim_), [this](const std::uint8_t* data, std::size_t length) {
                // A request of one byte or less always passes; a longer one passes unless byte 1
                // equals drop_command_. With drop_command_ at 0x14, for example, that exchange is
                // swallowed and never answered.
                return length <= 1 || data[1] != drop_command_;
            });
        // Transport pauses return at once, so exchanges never sleep. Worker pauses are only
        // recorded, which is how a test checks for example the 500 ms pause after a removal.
        config.transport_pause = [](std::chrono::milliseconds) {};
        config.worker_pause = [this](std::chrono::milliseconds pause) { RecordPause(pause); };
        // The engine gets its own catalogue load here, separate from any LoadTestCatalog result.
        return std::make_unique<Engine>(
            std::move(config), LoadDeviceCatalog(program_folder_, program_folder_ / "skins").catalog, view_);
    }
    void RecordPause(std::chrono::milliseconds pause) {
        std::lock_guard guard(pause_mutex_);
        pauses_.push_back(pause);
    }
    mutable std::mutex pause_mutex_;
    std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace tarnwick::testing

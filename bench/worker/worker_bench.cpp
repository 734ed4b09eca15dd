// Device worker speed against the simulator answering at once:
// - latency from Queue() to the first byte of the write on the wire, with the worker idle
//   (no polling) and while it waits for notifications (BM_QueueToFirstBytePolling);
// - latency from a stage notification of the mouse to the view call, while the worker waits;
// - the full state read and the profile switch (task 5), with their exchange counts;
// - the CPU the worker takes with no device present (sleeping on its condition variable).
// Prescribed pauses are not part of these paths (the benchmark's pause function records them).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/app_registry.h"
#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "device/forwarding_backend.h"
#include "device/hid_device_manager.h"
#include "device/sensor_limits.h"
#include "device/worker/device_task.h"
#include "device/worker/device_view.h"
#include "device/worker/device_worker.h"
#include "device/worker/engine.h"
#include "sim/sim_backend.h"
#include "store/config_store.h"

namespace tarnwick::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Does nothing but stamp the stage-count call, so a notification can be timed to the view.
class NullView final : public DeviceView {
  public:
    std::atomic<std::int64_t> stage_count_seen{0};
    void RefreshPage(DevicePage) override {}
    void DescriptionLoaded(const DescriptionLoad&) override {}
    void SetProfileTitle(const std::string&) override {}
    void ShowBattery(int, int) override {}
    void ShowDeviceListBattery(int, int, int) override {}
    void SetStatusLabel(const std::string&) override {}
    void SetAllDeviceState(int) override {}
    void SetDeviceState(int, int, int) override {}
    void SetDeviceVersion(int, int) override {}
    void SetSelectDevice(int) override {}
    void ShowNoDevice() override {}
    void ShowNoAccess(const std::vector<RefusedInterface>&) override {}
    void ShowDeviceList() override {}
    void ShowDeviceViews() override {}
    void CloseTransientWindows() override {}
    void StopMacroRecording() override {}
    void SetDpiLimits(const SensorLimits&) override {}
    void SetHighestRateIndex(int) override {}
    void SelectStageCount(int) override { stage_count_seen = Clock::now().time_since_epoch().count(); }
    void SelectStage(int, int) override {}
    void ShowDpiStages(const DpiStageDisplay&) override {}
    void ShowDpiTip(int) override {}
    void SelectReportRate(int) override {}
    void ShowVersions(const VersionDisplay&) override {}
    void MacroTooLong(int, int) override {}
    void SetProgramUpdateLabel(const std::string&) override {}
    void EnableProgramUpdateButton(bool) override {}
    void SetFirmwareUpdateLabel(const std::string&) override {}
    void EnableFirmwareUpdateButton(bool) override {}
    void PostUpdateOffer(update::OfferKind) override {}
    void PostDownloadProgress(int) override {}
    void ShowFirmwareStep(const std::string&, int) override {}
    void EndFirmwareDialog() override {}
    void EndProgramForInstaller() override {}
};

std::filesystem::path ProgramFolder() {
    const char* source = std::getenv("TARNWICK_SOURCE_DIR");
    // Without the variable, the source tree this file was compiled from.
    return (source ? std::filesystem::path(source)
                   : std::filesystem::path(__FILE__).parent_path() / "../..") /
           "data";
}

// One worker on the simulator with a fresh store; `with_mouse` plugs a cable mouse and reads it.
struct Rig {
    explicit Rig(bool with_mouse) {
        char pattern[] = "/tmp/tarnwick-worker-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder / "data" / "db");
        registry = std::make_unique<AppRegistry>(folder / "registry.ini", "SOFTWARE\\Tarnwick");
        registry->ReadInt(kRegLcid);
        registry->WriteInt(kRegDeviceType, kUnmatchedDeviceType);
        EngineConfig engine_config;
        engine_config.program_folder = ProgramFolder();
        engine_config.user_data_folder = folder / "data";
        engine_config.registry = registry.get();
        engine_config.texts = [](int n) { return n == 61 ? std::string("Profile") : std::string(); };
        // Stamps every write so the first byte on the wire can be timed.
        engine_config.backend = std::make_shared<ForwardingBackend>(
            ForwardingBackend::Borrow(sim), [this](const std::uint8_t*, std::size_t) {
                last_write = Clock::now().time_since_epoch().count();
                return true;
            });
        engine_config.worker_pause = [this](std::chrono::milliseconds pause) {
            prescribed_ms += pause.count();
        };
        engine = std::make_unique<Engine>(
            std::move(engine_config), LoadDeviceCatalog(ProgramFolder(), ProgramFolder() / "skins").catalog,
            view);
        worker = &engine->worker();
        if (!with_mouse) return;
        sim::SimMouseConfig config;
        config.model_code = "TW01";
        cable = sim.PlugCable(sim.CreateMouse(config));
        worker->RunTask(task::kStartRead);
    }
    ~Rig() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::atomic<std::int64_t> last_write{0};
    sim::SimBackend sim;
    sim::SimDeviceId cable = -1;
    std::unique_ptr<AppRegistry> registry;
    NullView view;
    std::unique_ptr<Engine> engine;
    DeviceWorker* worker = nullptr;
    std::int64_t prescribed_ms = 0;
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Queue task 11 and wait for its first write; `polling` leaves the notification poll on.
void QueueToFirstByte(benchmark::State& state, bool polling) {
    Rig rig(true);
    rig.worker->context().state.poll_enabled = polling;
    rig.worker->Start();
    std::vector<double> samples;
    for (auto _ : state) {
        // Let the worker settle into its wait (or its notification read) first.
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        const std::int64_t before = rig.last_write;
        const auto queued = Clock::now();
        rig.worker->Queue(task::kWriteReportRate);
        while (rig.last_write == before) std::this_thread::yield();
        const auto written = Clock::time_point(Clock::duration(rig.last_write.load()));
        const double ms = std::chrono::duration<double, std::milli>(written - queued).count();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    rig.worker->Stop();
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p90_ms"] = Percentile(samples, 0.9);
    state.counters["max_ms"] = Percentile(samples, 1.0);
}

void BM_QueueToFirstByteIdle(benchmark::State& state) {
    QueueToFirstByte(state, false);
}
void BM_QueueToFirstBytePolling(benchmark::State& state) {
    QueueToFirstByte(state, true);
}
BENCHMARK(BM_QueueToFirstByteIdle)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueToFirstBytePolling)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// A stage notification from the mouse while the worker waits, until the view is told the new
// stage count.
void BM_NotificationToView(benchmark::State& state) {
    Rig rig(true);
    rig.worker->context().state.poll_enabled = true;
    rig.worker->Start();
    std::vector<double> samples;
    std::uint8_t stages = 0x15;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        stages = stages == 0x15 ? 0x16 : 0x15;  // a changed count each time, so the view is called
        const std::int64_t before = rig.view.stage_count_seen;
        const auto sent = Clock::now();
        rig.sim.SendInputReport(rig.cable, sim::kSimCommandInterface, {0xC2, stages});
        while (rig.view.stage_count_seen == before) std::this_thread::yield();
        const auto seen = Clock::time_point(Clock::duration(rig.view.stage_count_seen.load()));
        const double ms = std::chrono::duration<double, std::milli>(seen - sent).count();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    rig.worker->Stop();
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p90_ms"] = Percentile(samples, 0.9);
    state.counters["max_ms"] = Percentile(samples, 1.0);
}
BENCHMARK(BM_NotificationToView)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_FullStateRead(benchmark::State& state) {
    Rig rig(true);
    int exchanges = 0;
    for (auto _ : state) {
        rig.worker->ForgetReadDevices();
        rig.worker->context().exchange_count = 0;
        rig.worker->RunTask(task::kPickedRead);
        exchanges = rig.worker->context().exchange_count;
    }
    state.counters["exchanges"] = exchanges;
    state.counters["prescribed_ms"] = static_cast<double>(rig.prescribed_ms);
}
BENCHMARK(BM_FullStateRead)->Unit(benchmark::kMillisecond);

void BM_ProfileSwitch(benchmark::State& state) {
    Rig rig(true);
    rig.worker->SetCurrentLightEffect(1);
    int exchanges = 0;
    ProfileId profile = 1;
    for (auto _ : state) {
        profile = profile % 4 + 1;
        rig.worker->context().exchange_count = 0;
        rig.worker->SwitchProfile(profile);
        rig.worker->RunUntilIdle();
        exchanges = rig.worker->context().exchange_count;
    }
    state.counters["exchanges"] = exchanges;
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// No device: the worker (and this thread, which sleeps) should take almost no CPU.
void BM_IdleWithoutDevice(benchmark::State& state) {
    Rig rig(false);
    rig.worker->RunTask(task::kStartRead);
    rig.worker->Start();
    double percent = 0;
    for (auto _ : state) {
        const double cpu_before = ProcessCpuSeconds();
        const auto wall_before = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
        percent = 100.0 * (ProcessCpuSeconds() - cpu_before) / wall;
    }
    rig.worker->Stop();
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleWithoutDevice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tarnwick::bench

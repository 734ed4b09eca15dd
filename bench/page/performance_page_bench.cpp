// The performance page's DPI slider against the simulated mouse, on the window thread:
// - one slider move: the DPI of the position, shown in the stage control and stored;
// - a release: from the release notification to the first byte of the DPI command (0x03) on
//   the simulated wire, with the worker thread running as in the program.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bin/tarnwick_page_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/app_registry.h"
#include "app/language_choice.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/dpi_control.h"
#include "facette/manager.h"
#include "facette/testing.h"
#include "sim/sim_backend.h"
#include "ui/device_main_dlg.h"
#include "ui/simulated_devices.h"
#include "ui/engine_host.h"
#include "ui/pages/performance_ids.h"
#include "ui/pages/performance_page.h"
#include "ui/ui_ids.h"

namespace tarnwick::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kVireoType = 11;

// The main window on a simulated mouse, entered and showing its read values.
class Window {
  public:
    Window() {
        DUI::Testing::EnsureApplication();
        const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
        DUI::Manager::SetInstance(program.string() + "/");
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarnwick_page_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder_ / "data" / "db");
        registry_ = std::make_unique<AppRegistry>(folder_ / "registry.ini", "SOFTWARE\\Tarnwick");
        registry_->ReadInt(kRegLcid);
        ui::MainWindowOptions options;
        options.program_folder = program;
        options.app_name = "Tarnwick";
        options.languages = {kLcidEnglish};
        options.lcid = kLcidEnglish;
        options.user_data_folder = folder_ / "data";
        options.registry = registry_.get();
        options.simulate = true;
        options.simulation = ui::MakeSimulatedDevices;
        options.check_updates = false;
        options.end_process = [](int) {};
        options.tray_available = [] { return false; };
        options.autostart_file = folder_ / "autostart.desktop";
        window_ = std::make_unique<ui::DeviceMainDlg>(std::move(options));
        window_->CreateMainWindow(true);
        Until([this] { return window_->engine().worker().context().state.device_present.load(); });
        window_->engine().worker().PickDevice(kVireoType);
        Until([this] {
            auto* stages = window_->GetControlAs<DUI::DPIControl>(ui::kIdDpiStages);
            return window_->engine().worker().QueuedTasks() == 0 && stages->GetSelectItem() >= 0 &&
                   window_->engine().worker().context().state.sensor_code != 0;
        });
        DUI::Testing::ProcessEvents(300);
    }
    ~Window() {
        window_.reset();
        DUI::Testing::ProcessEvents(20);
        std::filesystem::remove_all(folder_);
    }
    template <class Done>
    static void Until(Done done) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < end) DUI::Testing::ProcessEvents(5);
    }
    ui::DeviceMainDlg& dlg() { return *window_; }
    ui::PerformancePage& page() { return *window_->FindPage<ui::PerformancePage>(); }
    int DpiWrites() {
        int count = 0;
        for (const sim::SimWrite& write : window_->engine().simulator()->Writes())
            if (write.bytes.size() > 1 && write.bytes[1] == 0x03) ++count;
        return count;
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<AppRegistry> registry_;
    std::unique_ptr<ui::DeviceMainDlg> window_;
};

// Polls the simulated wire, gently: a tight loop on the simulator's lock would hold the worker up.
void WaitFirstDpiByte(Window& window, Clock::time_point start) {
    while (window.DpiWrites() == 0 && Clock::now() - start < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

Window& Shared() {
    static Window window;
    return window;
}

void BM_SliderMove(benchmark::State& state) {
    ui::PerformancePage& page = Shared().page();
    const int last = page.limits().last_position;
    int position = 0;
    for (auto _ : state) {
        page.OnSliderMoved(position);
        position = (position + 7) % (last + 1);
    }
}
BENCHMARK(BM_SliderMove)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ReleaseToFirstDpiByte(benchmark::State& state) {
    Window& window = Shared();
    const int last = window.page().limits().last_position;
    int position = 1;
    for (auto _ : state) {
        window.dlg().engine().simulator()->ClearWrites();
        const auto start = Clock::now();
        window.dlg().OnMessage(ui::kIdDpiSlider, DUI::kNotifyClick, position);
        WaitFirstDpiByte(window, start);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        position = (position + 11) % (last + 1);
        // Let the exchange finish before the next release.
        Window::Until([&window] { return window.dlg().engine().worker().QueuedTasks() == 0; });
        DUI::Testing::ProcessEvents(5);
    }
}
BENCHMARK(BM_ReleaseToFirstDpiByte)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The worker's share alone: a queued DPI write to its first byte, without the page.
void BM_QueueToFirstDpiByte(benchmark::State& state) {
    Window& window = Shared();
    for (auto _ : state) {
        window.dlg().engine().simulator()->ClearWrites();
        const auto start = Clock::now();
        window.dlg().engine().worker().Queue(task::kWriteDpiStages);
        WaitFirstDpiByte(window, start);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Window::Until([&window] { return window.dlg().engine().worker().QueuedTasks() == 0; });
        DUI::Testing::ProcessEvents(5);
    }
}
BENCHMARK(BM_QueueToFirstDpiByte)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick::bench

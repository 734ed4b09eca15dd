// Latency of recording on the macro page: from a key typed through XTest into another window to
// its item in the page's event list. Needs an X display: run it under xvfb-run -a. Reports the
// median of every key of the run (median_ms) besides Google Benchmark's mean.
#include <benchmark/benchmark.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/app_registry.h"
#include "app/language_choice.h"
#include "facette/c_device_list.h"
#include "facette/c_record_list.h"
#include "facette/manager.h"
#include "facette/testing.h"
#include "ui/device_main_dlg.h"
#include "ui/simulated_devices.h"
#include "ui/engine_host.h"
#include "ui/input/x_injector.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/ui_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
// Cap on every wait for the window: a key whose list item never appears still ends its sample
// after about 5000 ms instead of stalling the run.
constexpr int kWaitCapMs = 5000;

// Runs the window's event loop in 2 ms slices until done is true or 5000 ms have passed, then
// calls done once more, so a condition that turns true right at the deadline still counts as
// success.
bool WaitFor(const std::function<bool()>& done) {
    const Clock::time_point start = Clock::now();
    while (!done() && Clock::now() - start < std::chrono::milliseconds(kWaitCapMs))
        DUI::Testing::ProcessEvents(2);
    return done();
}

// Builds the main window in simulation over a scratch folder, opens the first listed mouse and
// starts a new recording on the macro page; each iteration times one injected key from its sending
// to the page's event count changing.
void BM_XTestKeyToMacroListItem(benchmark::State& state) {
    using namespace tarnwick;
    using namespace tarnwick::ui;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (run under xvfb-run -a)");
        return;
    }
    DUI::Testing::EnsureApplication();
    // The manager's instance path is the program folder with a trailing slash.
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    DUI::Manager::SetInstance(program.string() + "/");
    DUI::Manager::SetDeviceName("Tarnwick");
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array; the folder
    // it makes holds the registry, data and autostart files and is removed at the end.
    char pattern[] = "/tmp/tarnwick-macro-bench-XXXXXX";
    const std::filesystem::path scratch = mkdtemp(pattern);
    std::filesystem::create_directories(scratch / "data" / "db");
    AppRegistry registry(scratch / "registry.ini", "SOFTWARE\\Tarnwick");
    registry.ReadInt(kRegLcid);
    MainWindowOptions options;
    options.program_folder = program;
    options.app_name = "Tarnwick";
    options.languages = {kLcidSimplifiedChinese, kLcidEnglish};
    options.lcid = kLcidEnglish;
    options.user_data_folder = scratch / "data";
    options.registry = &registry;
    // No hardware is opened: the device list is filled from MakeSimulatedDevices.
    options.simulate = true;
    options.simulation = MakeSimulatedDevices;
    options.check_updates = false;
    options.autostart_file = scratch / "autostart" / "Tarnwick.desktop";
    // A request from the window to end the process does nothing here, so the benchmark process
    // keeps running.
    options.end_process = [](int) {};
    options.tray_available = [] { return false; };
    {
        DeviceMainDlg window(options);
        window.CreateMainWindow(false);
        auto* list = window.GetControlAs<DUI::CDeviceList>(kIdDeviceList);
        if (!WaitFor([&] { return list->IsShown() && list->GetOnlineDevCount() >= 1; })) {
            state.SkipWithError("the simulated mouse was not listed");
            return;
        }
        // Clicks the centre of the first card: for a card with left 10, right 210, top 40 and
        // bottom 140, the click lands at (110, 90).
        const DUI::Rect card = list->GetCardRect(0);
        DUI::Testing::Click(list, DUI::Point{(card.left + card.right) / 2, (card.top + card.bottom) / 2});
        WaitFor([&] { return window.GetControl(kIdTabs)->IsShown(); });
        // The existing comment gives the reason this is needed.
        window.engine().Stop();  // no device read refills the lists under the measurement
        DUI::Testing::ProcessEvents();
        MacroPage* page = window.FindPage<MacroPage>();
        auto* events = window.GetControlAs<DUI::CRecordList>(macro_ids::kEventList);
        page->NewMacro();
        page->ToggleRecording();
        // Keys go to the injector's own focused window, so they reach the macro page only through
        // recording.
        tarnwick::testing::XInjector injector;
        injector.FocusOwnWindow();
        std::vector<double> samples;
        bool press = true;
        for (auto _ : state) {
            // With the limit at 30, the list is reset once it holds 28 events; the paused timer
            // keeps the stop, clear and restart out of the samples.
            if (events->GetEventCount() >= macros::kRecordEventLimit - 2) {
                // Short of the 30-event limit (whose message box would wait for a click): start
                // again on an empty list.
                state.PauseTiming();
                // Recording is stopped around the clear sent as a click message, then started
                // again.
                page->ToggleRecording();
                window.OnMessage(macro_ids::kClearEvents, DUI::kNotifyClick, 0);
                page->ToggleRecording();
                state.ResumeTiming();
            }
            // A sample ends on any change of the count; a key that is never recorded still adds a
            // sample of about 5000 ms.
            const int before = events->GetEventCount();
            const Clock::time_point sent = Clock::now();
            press ? injector.Press(KEY_A) : injector.Release(KEY_A);
            press = !press;
            while (events->GetEventCount() == before &&
                   Clock::now() - sent < std::chrono::milliseconds(kWaitCapMs))
                DUI::Testing::ProcessEvents(0);
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
        // After an odd number of iterations the last key sent was a press, so it is released here
        // rather than left held.
        if (!press) injector.Release(KEY_A);
        if (page->IsRecording()) page->ToggleRecording();
        std::sort(samples.begin(), samples.end());
        // Median of the sorted samples: with 200 of them this is index 100, the upper of the two
        // middle values.
        if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2];
    }
    // Passing an error code makes a failed removal be ignored instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(BM_XTestKeyToMacroListItem)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

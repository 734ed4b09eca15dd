// The key assignment page offscreen against the simulated mouse:
//   BM_RefreshKeyPage       the whole page filled again from the store (every button with a row),
//                           on the window thread, as after a read;
//   BM_SelectorToKeyTable   a choice on the media selector until the mouse has received the
//                           key-table command (store, task queue, worker, wire).
// Run: build/bin/tarnwick_ui_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/app_registry.h"
#include "device/command_codes.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/c_device_list.h"
#include "facette/m_combo_box.h"
#include "facette/manager.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/testing.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/device_main_dlg.h"
#include "ui/simulated_devices.h"
#include "ui/engine_host.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/buttons_page_ids.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

// Checks done between calls to ProcessEvents(1), at most cap_ms times, so the cap counts passes
// rather than measured time. The last check runs after the loop, so a condition that becomes true
// on the final pass still counts. Events keep being processed on the calling thread while it
// waits.
template <class Done>
bool WaitUntil(Done done, int cap_ms = 10000) {
    for (int waited = 0; waited < cap_ms && !done(); ++waited) DUI::Testing::ProcessEvents(1);
    return done();
}

// Writes too short to hold a command byte are skipped. Callers compare counts before and after, or
// clear the writes first, rather than expecting an exact number.
size_t KeyTableWrites(sim::SimBackend& sim) {
    size_t count = 0;
    for (const sim::SimWrite& write : sim.Writes())
        if (write.bytes.size() > frame::kCommand && write.bytes[frame::kCommand] == cmd::kSetKeyTable)
            ++count;
    return count;
}

// The main window with the simulated mouse entered on the buttons tab, in a scratch folder.
class EnteredWindow {
  public:
    EnteredWindow() {
        DUI::Testing::EnsureApplication();
        const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
        DUI::Manager::SetInstance(program.string() + "/");
        DUI::Manager::SetDeviceName("Tarnwick");
        char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::create_directories(folder_ / "data" / "db");
        registry_ = std::make_unique<AppRegistry>(folder_ / "registry.ini", "SOFTWARE\\Tarnwick");
        MainWindowOptions options;
        options.program_folder = program;
        options.app_name = "Tarnwick";
        options.languages = {kLcidSimplifiedChinese, kLcidEnglish};
        options.lcid = kLcidEnglish;
        options.user_data_folder = folder_ / "data";
        options.registry = registry_.get();
        options.simulate = true;
        options.simulation = MakeSimulatedDevices;
        options.check_updates = false;
        options.autostart_file = folder_ / "autostart" / "Tarnwick.desktop";
        // Both hooks make the window neither end the bench process nor use a tray.
        options.end_process = [](int) {};
        options.tray_available = [] { return false; };
        window_ = std::make_unique<DeviceMainDlg>(std::move(options));
        window_->CreateMainWindow(false);
        auto* list = window_->GetControlAs<DUI::CDeviceList>(kIdDeviceList);
        ok_ = WaitUntil([&] { return list->GetOnlineDevCount() >= 1 && list->IsShown(); });
        const DUI::Rect card = list->GetCardRect(0);
        // Clicks the centre of the first card. For example, left 10, right 110, top 20, bottom 60
        // gives the point (60, 40).
        ok_ = ok_ && DUI::Testing::Click(
                         list, DUI::Point{(card.left + card.right) / 2, (card.top + card.bottom) / 2});
        ok_ = ok_ && WaitUntil([&] { return window_->GetControl(kIdTabs)->IsShown(); });
        Settle();
    }
    // The window goes first, and 20 event passes run before its scratch folder is removed.
    ~EnteredWindow() {
        window_.reset();
        DUI::Testing::ProcessEvents(20);
        std::filesystem::remove_all(folder_);
    }

    // Waits until everything queued so far reached the mouse and the window.
    void Settle() {
        sim::SimBackend& sim = *window_->engine().simulator();
        const size_t before = KeyTableWrites(sim);
        window_->engine().worker().Queue(task::kWriteButtons);
        ok_ = ok_ && WaitUntil([&] { return KeyTableWrites(sim) > before; });
        bool done = false;
        DUI::PostToWindowThread([&done] { done = true; });
        ok_ = ok_ && WaitUntil([&] { return done; });
    }

    bool ok() const { return ok_; }
    DeviceMainDlg& window() { return *window_; }
    ButtonsPage& page() { return *window_->FindPage<ButtonsPage>(); }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<AppRegistry> registry_;
    std::unique_ptr<DeviceMainDlg> window_;
    // Set only by the constructor and Settle; it stays false until every step of entering has
    // succeeded.
    bool ok_ = false;
};

// Five rows for keys 1 to 5 are saved in the active profile before timing, each with macro_type 3
// and macro_value equal to its key, so every refresh has rows to show. Only RefreshKeyPage runs
// inside the timed loop.
void BM_RefreshKeyPage(benchmark::State& state) {
    EnteredWindow entered;
    if (!entered.ok()) return state.SkipWithError("the simulated mouse was not entered");
    ConfigStore& store = entered.window().engine().store();
    const ProfileId profile = entered.window().engine().worker().context().state.active_profile.load();
    for (int key = 1; key <= 5; ++key) {
        KeyFunction row;
        row.profile = profile;
        row.key_code = key;
        row.macro_type = 3;
        row.macro_value = key;
        row.macro_desc = "media";
        store.SaveKeyFunction(row);
    }
    for (auto _ : state) entered.page().RefreshKeyPage();
}
BENCHMARK(BM_RefreshKeyPage)->Unit(benchmark::kMillisecond);

void BM_SelectorToKeyTable(benchmark::State& state) {
    EnteredWindow entered;
    if (!entered.ok()) return state.SkipWithError("the simulated mouse was not entered");
    DeviceMainDlg& window = entered.window();
    sim::SimBackend& sim = *window.engine().simulator();
    auto* list = window.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList);
    // Selects the button in row 3 once, before timing, so each media choice applies to that
    // button.
    const DUI::Rect row = list->GetItemRect(3);
    DUI::Testing::Click(list, DUI::Point{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    auto* media = window.GetControlAs<DUI::MComboBox2>(kIdMediaSelector);
    int item = 0;
    for (auto _ : state) {
        // Clearing the writes lets the wait below look for the first key-table write of this
        // iteration only.
        sim.ClearWrites();
        // Cycles through the entries so each choice differs from the last. With 4 entries the
        // order is 1, 2, 3, 0, 1.
        item = (item + 1) % media->GetCount();
        // What the drop-down list does when the user releases the mouse on an item.
        const auto start = std::chrono::steady_clock::now();
        media->SetCurSel(item);
        window.OnMessage(kIdMediaSelector, DUI::kNotifyClick, item);
        while (KeyTableWrites(sim) == 0) std::this_thread::yield();
        const auto end = std::chrono::steady_clock::now();
        // Manual time covers only the span from the choice to the first key-table write.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Runs after the iteration time has been taken, so draining the follow-up work is not
        // counted. Its marker write is cleared at the start of the next iteration.
        entered.Settle();
    }
}
BENCHMARK(BM_SelectorToKeyTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

}  // namespace
}  // namespace tarnwick::ui

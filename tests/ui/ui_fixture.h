// The main window offscreen with a simulated mouse, a scratch registry and data folder, a
// recorded "end process" and save-tip timers driven by a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_registry.h"
#include "app/language_table.h"
#include "app/text_ids.h"
#include "device/worker/device_worker.h"
#include "facette/c_device_list.h"
#include "facette/manager.h"
#include "facette/testing.h"
#include "facette/window_thread.h"
#include "support/temp_dir.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/save_wait_dlg.h"
#include "ui/simulated_devices.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui::testing {

// Runs events until `done` holds or `cap_ms` passed; returns `done`'s last answer. The cap is
// generous: a loaded machine only makes a passing wait slower, never a failing one.
inline bool WaitUntil(const std::function<bool()>& done, int cap_ms = 20000) {
    for (int waited = 0; waited < cap_ms && !done(); waited += 5) DUI::Testing::ProcessEvents(5);
    return done();
}

// A task code the worker takes and does nothing for.
inline constexpr int kTaskWithoutWork = 14;

inline std::filesystem::path ProgramFolder() {
    return QCoreApplication::applicationDirPath().toStdString();
}

// Timers on a virtual clock: Advance fires what falls due, in time order.
class FakeTimers {
  public:
    TipTimers Hooks() {
        return TipTimers{[this](int id, int period) { due_[id] = now_ + period; },
                         [this](int id) { due_.erase(id); }};
    }
    void SetTarget(std::function<void(int id)> fire) { fire_ = std::move(fire); }
    void Advance(int ms) {
        const int end = now_ + ms;
        for (;;) {
            int next_id = -1;
            int next_time = end + 1;
            for (const auto& [id, time] : due_)
                if (time <= end && time < next_time) next_id = id, next_time = time;
            if (next_id < 0) break;
            now_ = next_time;
            due_.erase(next_id);
            if (fire_) fire_(next_id);
        }
        now_ = end;
    }
    bool Pending(int id) const { return due_.count(id) != 0; }

  private:
    int now_ = 0;
    std::map<int, int> due_;
    std::function<void(int)> fire_;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DUI::Testing::EnsureApplication();
        DUI::Manager::SetInstance(ProgramFolder().string() + "/");
        DUI::Manager::SetDeviceName("Tarnwick");
        registry_ = std::make_unique<AppRegistry>(temp_.path() / "registry.ini", "SOFTWARE\\Tarnwick");
        registry_->ReadInt(kRegLcid);  // start-up creates the key
        std::filesystem::create_directories(temp_.path() / "data" / "db");
    }

    void TearDown() override {
        DUI::Testing::DismissPopups();
        window_.reset();
        // Runs the deletions the window left and whatever its threads posted before they ended.
        DUI::Testing::ProcessEvents();
        WaitUntil([] { return DUI::PendingWindowTasks() == 0; });
    }

    MainWindowOptions Options() {
        MainWindowOptions options;
        options.variant = variant_;
        options.program_folder = ProgramFolder();
        options.app_name = "Tarnwick";
        options.languages = languages_;
        options.lcid = lcid_;
        options.user_data_folder = temp_.path() / "data";
        options.registry = registry_.get();
        options.simulate = true;
        options.simulation = MakeSimulatedDevices;
        options.check_updates = false;  // no network in the tests
        options.simulate_type = simulate_type_;
        options.simulate_config = sim_config_;
        options.autostart_file = temp_.path() / "autostart" / "Tarnwick.desktop";
        options.executable = "/opt/tarnwick/tarnwick";
        options.end_process = [this](int code) { ended_.push_back(code); };
        options.tray_available = [this] { return tray_; };
        options.save_tip_timers = timers_.Hooks();
        return options;
    }

    DeviceMainDlg& Open(bool hidden = false) {
        window_ = std::make_unique<DeviceMainDlg>(Options());
        EXPECT_TRUE(window_->CreateMainWindow(hidden));
        timers_.SetTarget([this](int id) {
            if (window_->save_tip()) window_->save_tip()->OnTimer(id);
        });
        return *window_;
    }

    DUI::MControl* Control(int id) { return window_->GetControl(id); }
    bool Shown(int id) {
        DUI::MControl* control = Control(id);
        return control && control->IsShown();
    }
    std::string Title(int id) { return DUI::Testing::ShownText(Control(id)); }
    std::string Text(int number) { return LanguageTable(ProgramFolder(), window_->lcid()).Text(number); }
    DUI::CDeviceList* List() { return window_->GetControlAs<DUI::CDeviceList>(kIdDeviceList); }

    bool WaitListed() {
        return WaitUntil([this] { return Shown(kIdDeviceList) && List()->GetOnlineDevCount() >= 1; });
    }
    // Clicks the first card of the device list.
    bool ClickDevice() {
        const DUI::Rect card = List()->GetCardRect(0);
        return DUI::Testing::Click(List(),
                                   DUI::Point{(card.left + card.right) / 2, (card.top + card.bottom) / 2});
    }
    bool WaitEntered(int state_text) {
        return WaitUntil(
            [this, state_text] { return Shown(kIdTabs) && Title(kIdStateLabel) == Text(state_text); });
    }
    // Raises the receiver's link until the window shows the device again. A report sent while
    // the worker re-opens the receivers after a loss is lost, as on real hardware; the mouse
    // then reports again.
    bool LinkUpUntilEntered(const std::function<void()>& link_up) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            link_up();
            if (WaitUntil(
                    [this] { return Shown(kIdTabs) && Title(kIdStateLabel) == Text(text::kStateWireless); },
                    5000))
                return true;
        }
        return false;
    }
    bool WaitNoDevice() {
        return WaitUntil(
            [this] { return Shown(kIdNoDevicePanel) && !Shown(kIdTabs) && !Shown(kIdDeviceList); });
    }
    bool Click(int id) { return DUI::Testing::Click(Control(id)); }
    // Waits until the worker has finished every task queued so far and the window has applied
    // what they showed. An empty queue is not enough: the task taken last may still run (the
    // read after entering a device ends with a page refresh). A task without work is queued
    // behind them, and once it was taken the tasks before it are done; a closure posted then
    // runs after all their updates.
    bool Settle() {
        DeviceWorker& worker = window_->engine().worker();
        if (!WaitUntil([&worker] { return worker.QueuedTasks() == 0; })) return false;
        worker.Queue(kTaskWithoutWork);
        if (!WaitUntil([&worker] { return worker.QueuedTasks() == 0; })) return false;
        return FlushWindowTasks();
    }
    // Waits until the window thread has run every closure posted so far: one posted now runs
    // after them.
    static bool FlushWindowTasks() {
        auto applied = std::make_shared<bool>(false);
        DUI::PostToWindowThread([applied] { *applied = true; });
        return WaitUntil([applied] { return *applied; });
    }

    tarnwick::testing::TempDir temp_;
    Variant variant_ = Variant::A;
    LanguageSet languages_ = {kLcidSimplifiedChinese, kLcidEnglish};
    int lcid_ = kLcidEnglish;
    int simulate_type_ = 0;
    std::function<void(sim::SimMouseConfig&)> sim_config_;  // the simulated mouse's sensor, rates, ...
    bool tray_ = false;
    std::unique_ptr<AppRegistry> registry_;
    FakeTimers timers_;
    std::vector<int> ended_;
    std::unique_ptr<DeviceMainDlg> window_;
};

}  // namespace tarnwick::ui::testing

// The main window with its pages, offscreen, on a copy of the program's data whose model
// descriptions a test may rewrite (lighting modes, firmware address), entered on the simulated
// mouse. Pages are checked by what they show, what the store holds and what the mouse received.
#pragma once

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "device/worker/device_worker.h"
#include "facette/m_tab_ctrl.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/ui_fixture.h"

namespace tarnwick::ui::testing {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the value of the first `attribute="..."` after `element` in `text`.
inline void SetAttribute(std::string& text, const std::string& element, const std::string& attribute,
                         const std::string& value) {
    const std::size_t at = text.find(element);
    ASSERT_NE(at, std::string::npos) << element;
    const std::string key = attribute + "=\"";
    const std::size_t start = text.find(key, at) + key.size();
    text.replace(start, text.find('"', start) - start, value);
}

class PageTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        program_ = temp_.path() / "program";
        std::filesystem::create_directories(program_);
        for (const char* part : {"config.xml", "device", "language"})
            std::filesystem::copy(ProgramFolder() / part, program_ / part,
                                  std::filesystem::copy_options::recursive);
    }

    // The first model's description, as text to rewrite before the window opens.
    void EditDescription(const std::function<void(std::string&)>& edit) {
        const auto file = program_ / "device" / "tarnwick_m1.xml";
        std::string text = ReadText(file);
        edit(text);
        WriteText(file, text);
    }
    // Enables exactly these lighting modes (light_1 ... light_6) for the first model.
    void EnableLights(std::initializer_list<int> zones) {
        EditDescription([&zones](std::string& text) {
            for (int zone = 1; zone <= 6; ++zone) {
                const bool on = std::find(zones.begin(), zones.end(), zone) != zones.end();
                SetAttribute(text, "<light_" + std::to_string(zone), "enable", on ? "1" : "0");
            }
        });
    }

    // Opens the window without starting the worker, lets `before_start` set up the simulated
    // mouse, starts it, enters the mouse and chooses the tab at `tab_position`.
    DeviceMainDlg& OpenOn(int tab_position,
                          const std::function<void(sim::SimBackend&, int mouse)>& before_start = nullptr) {
        MainWindowOptions options = Options();
        options.program_folder = program_;
        options.start_worker = false;
        options.check_updates = check_updates_;
        window_ = std::make_unique<DeviceMainDlg>(std::move(options));
        EXPECT_TRUE(window_->CreateMainWindow(false));
        timers_.SetTarget([this](int id) {
            if (window_->save_tip()) window_->save_tip()->OnTimer(id);
        });
        if (before_start) before_start(*Sim(), window_->engine().sim_mouse());
        window_->engine().StartWorker();
        EXPECT_TRUE(WaitListed());
        EXPECT_TRUE(ClickDevice());
        EXPECT_TRUE(WaitEntered(text::kStateWired));
        EXPECT_TRUE(Settle()) << "the read after entering the device";
        ChooseTab(tab_position);
        return *window_;
    }

    bool ChooseTab(int position) {
        auto* tabs = window_->GetControlAs<DUI::MTabCtrl>(kIdTabs);
        if (!tabs) return false;
        const DUI::Rect item = tabs->GetItemRect(position);
        const bool clicked = DUI::Testing::Click(tabs, DUI::Point{item.left + 20, item.top + 20});
        DUI::Testing::ProcessEvents();
        return clicked;
    }

    sim::SimBackend* Sim() { return window_->engine().simulator(); }
    sim::SimMouseState Mouse() {
        return Sim()->MouseState(window_->engine().sim_mouse()).value_or(sim::SimMouseState{});
    }
    ConfigStore& Store() { return window_->engine().store(); }
    ProfileId Profile() { return window_->engine().worker().context().state.active_profile; }
    // Once a window titled `title` shows, clicks its control `id` (from inside any modal loop).
    void ClickWhenShown(const std::string& title, int id, int tries = 500) {
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive, title, id, tries] {
            if (alive.expired()) return;  // the test has ended
            auto* dialog = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(title));
            if (dialog && dialog->IsModalRunning() && dialog->GetControl(id)) {
                seen_.push_back(title);
                DUI::Testing::Click(dialog->GetControl(id));
                return;
            }
            if (tries > 0) ClickWhenShown(title, id, tries - 1);
        });
    }

    std::filesystem::path program_;
    bool check_updates_ = false;
    std::vector<std::string> seen_;  // dialogs answered by ClickWhenShown
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarnwick::ui::testing

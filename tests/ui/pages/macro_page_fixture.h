// The macro page of the main window offscreen against the simulated mouse, with a key capture
// the test feeds, a fake clock for the recorder and file dialogs that answer with chosen paths.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "device/macro_payload.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/c_record_list.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_tab_ctrl.h"
#include "facette/macro_list.h"
#include "facette/menu_wnd.h"
#include "facette/window_thread.h"
#include "features/keys/key_function_model.h"
#include "features/macros/macro_capacity.h"
#include "sim/sim_backend.h"
#include "ui/input/key_capture.h"
#include "ui/message_box.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/ui_fixture.h"

namespace tarnwick::ui::testing {

// Hands the sink the keys a test chooses, as the real capture hands it the keyboard's.
class TestKeyCapture final : public KeyCapture {
  public:
    explicit TestKeyCapture(bool global) : global_(global) {}
    void Start(DUI::MWindow* owner, int mode, Sink sink) override {
        owner_ = owner;
        mode_ = mode;
        sink_ = std::move(sink);
        ++starts_;
    }
    void End(DUI::MWindow* owner) override {
        if (owner != owner_) return;
        owner_ = nullptr;
        mode_ = 0;
        sink_ = nullptr;
    }
    bool IsActive() const override { return sink_ != nullptr; }
    int Mode() const override { return mode_; }
    bool IsGlobal() const override { return global_; }
    // Delivers one key to the active capture; false when none is active.
    bool Deliver(int code, const std::string& name, bool press) {
        if (!sink_) return false;
        Sink sink = sink_;  // the sink may end the capture
        sink(keys::RawKeyEvent{keys::kRawKindKeyboard,
                               press ? keys::kRawActionPress : keys::kRawActionRelease, code, name});
        return true;
    }
    int starts() const { return starts_; }

  private:
    bool global_;
    DUI::MWindow* owner_ = nullptr;
    int mode_ = 0;
    Sink sink_;
    int starts_ = 0;
};

class MacroPageTest : public MainWindowTest {
  protected:
    // Opens the window, enters the simulated mouse and shows the macro page.
    MacroPage& OpenMacroPage(bool global_capture = true) {
        MainWindowOptions options = Options();
        options.key_capture = [this, global_capture]() -> std::unique_ptr<KeyCapture> {
            if (make_capture_) return make_capture_();
            auto capture = std::make_unique<TestKeyCapture>(global_capture);
            capture_ = capture.get();
            return capture;
        };
        window_ = std::make_unique<DeviceMainDlg>(std::move(options));
        EXPECT_TRUE(window_->CreateMainWindow(false));
        EXPECT_TRUE(WaitListed());
        EXPECT_TRUE(ClickDevice());
        EXPECT_TRUE(WaitEntered(text::kStateWired));
        auto* tabs = window_->GetControlAs<DUI::MTabCtrl>(kIdTabs);
        const DUI::Rect macro_tab = tabs->GetItemRect(3);
        EXPECT_TRUE(DUI::Testing::Click(tabs, DUI::Point{macro_tab.left + 20, macro_tab.top + 20}));
        DUI::Testing::ProcessEvents();
        page_ = window_->FindPage<MacroPage>();
        EXPECT_NE(page_, nullptr);
        // Device reads refill the lists and would reset what a test just did: once the mouse is
        // entered the worker stops, and its tasks run on this thread where a test queues them.
        window_->engine().Stop();
        DUI::Testing::ProcessEvents();
        queued_at_open_ = window_->engine().worker().QueuedTasks();
        EXPECT_GT(page_->fill_count(), 0);
        page_->SetClock([this] { return now_; });
        page_->SetFileChooser([this](bool save) {
            chooser_saves_.push_back(save);
            return chosen_path_;
        });
        return *page_;
    }

    DUI::MacroList* Macros() { return window_->GetControlAs<DUI::MacroList>(macro_ids::kMacroList); }
    DUI::CRecordList* Events() { return window_->GetControlAs<DUI::CRecordList>(macro_ids::kEventList); }
    ConfigStore& Store() { return window_->engine().store(); }
    bool ClickId(int id) { return DUI::Testing::Click(Control(id)); }

    std::vector<MacroRecord> StoredMacros() {
        std::vector<MacroRecord> list;
        Store().ListMacros(list);
        return list;
    }
    std::vector<MacroEventRecord> StoredEvents(std::int32_t macro_id) {
        std::vector<MacroEventRecord> list;
        Store().ListMacroEvents(macro_id, list);
        return list;
    }
    // The list's items as (type, value) pairs, and the same of the store.
    static std::vector<std::pair<int, int>> Shape(const std::vector<DUI::RecordItem>& items) {
        std::vector<std::pair<int, int>> shape;
        for (const DUI::RecordItem& item : items) shape.emplace_back(item.type, item.value);
        return shape;
    }
    static std::vector<std::pair<int, int>> Shape(const std::vector<MacroEventRecord>& records) {
        std::vector<std::pair<int, int>> shape;
        for (const MacroEventRecord& record : records) shape.emplace_back(record.type, record.value);
        return shape;
    }

    // Gives the macro to button 4 as the key page's macro selector does once it fits, and
    // returns the bytes the mouse's slot must then hold (empty when the macro does not fit).
    std::vector<std::uint8_t> AssignToButtonFour(std::int32_t macro,
                                                 const std::vector<MacroEventRecord>& events) {
        EngineHost& engine = window_->engine();
        if (!macros::MacroFitOf(Store(), macro, Variant::A).fits) return {};
        KeyFunction row;
        row.profile = engine.worker().context().state.active_profile;
        row.key_code = kButtonFour;
        row.macro_type = keygroup::kMacro;
        row.macro_value = macro;
        row.macro_desc = Macros()->GetItemText(0);
        if (Store().SaveKeyFunction(row) <= 0) return {};
        engine.worker().SetPendingMacro(kButtonFour);
        engine.worker().Queue(task::kWriteButtons);
        engine.worker().RunUntilIdle();
        std::vector<std::uint8_t> expected;
        for (const MacroEventEntry& entry : BuildMacroPayload(events, Variant::A)) {
            const auto bytes = entry.ToBytes();
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        return expected;
    }
    bool WaitButtonFourHolds(const std::vector<std::uint8_t>& expected) {
        EngineHost& engine = window_->engine();
        return WaitUntil([&] {
            const auto mouse = engine.simulator()->MouseState(engine.sim_mouse());
            return mouse && mouse->macros.count(kButtonFour) == 1 &&
                   mouse->macros.at(kButtonFour) == expected;
        });
    }
    static constexpr int kButtonFour = 4;

    // Adds a macro with the page's button and returns its id.
    std::int32_t NewMacro() {
        EXPECT_TRUE(ClickId(macro_ids::kNewMacro));
        return page_->SelectedMacro();
    }
    bool ClickMacroRow(int index, int button = 1) {
        const DUI::Rect row = Macros()->GetItemRect(index);
        const DUI::Point centre{row.left + 30, (row.top + row.bottom) / 2};
        return button == 1 ? DUI::Testing::Click(Macros(), centre)
                           : DUI::Testing::RightClick(Macros(), centre);
    }
    bool ClickEventRow(int index, int button = 1) {
        const DUI::Rect row = Events()->GetItemRect(index);
        const DUI::Point centre{row.left + 30, (row.top + row.bottom) / 2};
        return button == 1 ? DUI::Testing::Click(Events(), centre)
                           : DUI::Testing::RightClick(Events(), centre);
    }
    // Opens the insert menu and chooses `command`.
    bool Insert(int command) {
        if (!ClickId(macro_ids::kInsertMenu)) return false;
        return DUI::Testing::ChooseMenuCommand(command) &&
               WaitUntil([] { return !DUI::MenuWnd::IsAnyOpen(); });
    }

    // Runs `act` on the dialog named `name` once it shows (for about three seconds at most).
    void WhenShown(const std::string& name, std::function<void(DUI::MDialog&)> act, int tries = 600) {
        QTimer::singleShot(5, window_->Widget(), [this, name, act, tries] {
            auto* dialog = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(name));
            if (dialog) {
                act(*dialog);
                return;
            }
            if (tries > 0) WhenShown(name, act, tries - 1);
        });
    }

    // Answers the next message box with OK once it shows; its text lands in `seen`.
    void AnswerNextBox(std::string* seen, std::string* caption = nullptr, int tries = 600) {
        QTimer::singleShot(5, window_->Widget(), [this, seen, caption, tries] {
            auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kMessageBoxName));
            if (!box) {
                if (tries > 0) AnswerNextBox(seen, caption, tries - 1);
                return;
            }
            *seen = DUI::Testing::ShownText(box->GetControl(32));
            if (caption) *caption = DUI::Testing::ShownText(box->GetControl(31));
            box->DoOK();
        });
    }

    // Editing changes only the store: no task for the mouse was queued and it holds no macro.
    bool MouseGotNoMacro() {
        EngineHost& engine = window_->engine();
        const auto mouse = engine.simulator()->MouseState(engine.sim_mouse());
        return engine.worker().QueuedTasks() == queued_at_open_ && mouse && mouse->macros.empty();
    }

    std::size_t queued_at_open_ = 0;
    // Set before OpenMacroPage to give the window another capture than the test's (capture_ stays
    // null then).
    std::function<std::unique_ptr<KeyCapture>()> make_capture_;
    TestKeyCapture* capture_ = nullptr;
    MacroPage* page_ = nullptr;
    std::int64_t now_ = 5'000'000;
    std::filesystem::path chosen_path_;
    std::vector<bool> chooser_saves_;
};

}  // namespace tarnwick::ui::testing

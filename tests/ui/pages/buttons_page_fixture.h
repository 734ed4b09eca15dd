// The key assignment page offscreen against the simulated mouse: the window entered on the
// buttons tab, a key capture that delivers the keys a test chooses, and helpers that read what
// the page shows, what the store holds and what the mouse received.
#pragma once

#include <QTimer>
#include <optional>
#include <vector>

#include "device/command_codes.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_dialog.h"
#include "facette/m_edit.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/input/key_capture.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/buttons_page_ids.h"
#include "ui/ui_fixture.h"

namespace tarnwick::ui::testing {

// Delivers the key events a test hands it while a capture is active.
class ScriptedKeyCapture final : public KeyCapture {
  public:
    void Start(DUI::MWindow* owner, int mode, Sink sink) override {
        owner_ = owner;
        mode_ = mode;
        sink_ = std::move(sink);
    }
    void End(DUI::MWindow* owner) override {
        if (owner != owner_) return;
        owner_ = nullptr;
        mode_ = 0;
        sink_ = nullptr;
    }
    bool IsActive() const override { return static_cast<bool>(sink_); }
    int Mode() const override { return mode_; }
    bool IsGlobal() const override { return false; }
    // Press and release of one key, as the decoder would give them.
    void Type(int code, const std::string& name) {
        for (int action : {keys::kRawActionPress, keys::kRawActionRelease})
            if (sink_) sink_(keys::RawKeyEvent{keys::kRawKindKeyboard, action, code, name});
    }

  private:
    DUI::MWindow* owner_ = nullptr;
    int mode_ = 0;
    Sink sink_;
};

using Entry = std::vector<int>;

class ButtonsPageTest : public MainWindowTest {
  protected:
    // Opens the window with the scripted capture, enters the simulated mouse and waits until
    // the reads that entering starts have reached the page.
    DeviceMainDlg& Enter() {
        MainWindowOptions options = Options();
        options.key_capture = [this] {
            auto capture = std::make_unique<ScriptedKeyCapture>();
            capture_ = capture.get();
            return capture;
        };
        window_ = std::make_unique<DeviceMainDlg>(std::move(options));
        EXPECT_TRUE(window_->CreateMainWindow(false));
        timers_.SetTarget([this](int id) {
            if (window_->save_tip()) window_->save_tip()->OnTimer(id);
        });
        EXPECT_TRUE(WaitListed());
        EXPECT_TRUE(ClickDevice());
        EXPECT_TRUE(WaitEntered(text::kStateWired));
        Settle();
        return *window_;
    }

    // Queues a key-table write behind everything queued so far, waits until the mouse got it
    // and then until the window has applied every change posted before.
    void Settle() {
        const size_t before = KeyTableWrites();
        window_->engine().worker().Queue(task::kWriteButtons);
        ASSERT_TRUE(WaitUntil([&] { return KeyTableWrites() > before; }));
        Flush();
    }
    void Flush() {
        bool done = false;
        DUI::PostToWindowThread([&done] { done = true; });
        ASSERT_TRUE(WaitUntil([&] { return done; }));
    }

    ButtonsPage& Page() { return *window_->FindPage<ButtonsPage>(); }
    DUI::MouseKeyCtrl* List() { return window_->GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList); }
    DUI::MouseCtrl* Picture() { return window_->GetControlAs<DUI::MouseCtrl>(kIdKeyPicture); }
    DUI::MComboBox2* Combo(int id) { return window_->GetControlAs<DUI::MComboBox2>(id); }
    DUI::MEdit* Field(int id) { return window_->GetControlAs<DUI::MEdit>(id); }
    bool Checked(int id) {
        if (auto* toggle = window_->GetControlAs<DUI::MButton3>(id)) return toggle->GetCheck();
        if (auto* button = window_->GetControlAs<DUI::MButton2>(id)) return button->GetCheck();
        return false;
    }

    bool SelectInList(int index) {
        const DUI::Rect row = List()->GetItemRect(index);
        return DUI::Testing::Click(List(),
                                   DUI::Point{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    }
    bool SelectOnPicture(int index) {
        const DUI::Rect marker = Picture()->GetItemRect(index);
        return DUI::Testing::Click(
            Picture(), DUI::Point{(marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2});
    }
    // Selects the button with this key code in the list.
    bool SelectKey(int key_code) { return SelectInList(List()->FindKeyValue(key_code)); }
    bool Choose(int selector, int index) { return DUI::Testing::ChooseComboItem(Combo(selector), index); }
    std::string ShownDescription(int key_code) {
        return List()->GetItemKeyDesc(List()->FindKeyValue(key_code));
    }

    // Answers the next message box with OK (or Cancel) once it is open, and remembers its
    // caption and text. Looks for it every few milliseconds for at most five seconds.
    static constexpr int kMaxTries = 1000;
    void AnswerNextBox(bool ok, int tries = kMaxTries) {
        if (tries == kMaxTries) {
            box_caption_.clear();
            box_text_.clear();
        }
        QTimer::singleShot(5, [this, ok, tries] {
            auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kMessageBoxName));
            if (!box || !box->IsModalRunning()) {
                if (tries > 0) AnswerNextBox(ok, tries - 1);
                return;
            }
            box_caption_ = DUI::Testing::ShownText(box->GetControl(kBoxCaption));
            box_text_ = DUI::Testing::ShownText(box->GetControl(kBoxText));
            ok ? box->DoOK() : box->DoCancel();
        });
    }

    ProfileId Profile() { return window_->engine().worker().context().state.active_profile.load(); }
    std::optional<KeyFunction> StoredRow(int key_code) {
        KeyFunction row;
        if (!window_->engine().store().GetKeyFunction(Profile(), key_code, row)) return std::nullopt;
        return row;
    }
    Entry MouseEntry(int key_code) {
        EngineHost& engine = window_->engine();
        const auto state = engine.simulator()->MouseState(engine.sim_mouse());
        if (!state) return {};
        const auto* entry = state->key_table.data() + key_code * 3;
        return {entry[0], entry[1], entry[2]};
    }
    bool WaitEntry(int key_code, const Entry& expected) {
        return WaitUntil([&] { return MouseEntry(key_code) == expected; });
    }
    size_t CommandWrites(std::uint8_t command) {
        size_t count = 0;
        for (const sim::SimWrite& write : window_->engine().simulator()->Writes())
            if (write.bytes.size() > frame::kCommand && write.bytes[frame::kCommand] == command) ++count;
        return count;
    }
    size_t KeyTableWrites() { return CommandWrites(cmd::kSetKeyTable); }

    static constexpr int kBoxCaption = 31;
    static constexpr int kBoxText = 32;
    ScriptedKeyCapture* capture_ = nullptr;
    std::string box_caption_;
    std::string box_text_;
};

}  // namespace tarnwick::ui::testing

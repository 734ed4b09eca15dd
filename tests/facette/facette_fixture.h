// A dialog that records what reaches its handlers, and a fixture that makes one offscreen with
// the built skin of the program folder.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "facette/m_dialog.h"
#include "facette/manager.h"
#include "facette/testing.h"

namespace facette_test {

struct Note {
    int id = 0;
    int code = 0;
    std::intptr_t value = 0;
    bool operator==(const Note&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << "{id " << n.id << ", code " << n.code << ", value " << n.value << "}";
}

class RecorderDlg : public DUI::MDialog {
  public:
    std::function<void(RecorderDlg&)> init_ui;
    std::function<void(RecorderDlg&, int id)> on_timer;
    std::vector<Note> notes;
    std::vector<int> timers;
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> messages;
    int closes = 0;

    void InitUI() override {
        if (init_ui) init_ui(*this);
    }
    bool OnMessage(int id, int code, std::intptr_t value) override {
        notes.push_back(Note{id, code, value});
        return true;
    }
    void OnTimer(int id) override {
        timers.push_back(id);
        if (on_timer) on_timer(*this, id);
    }
    intptr_t OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override {
        messages.emplace_back(message, wparam, lparam);
        return MDialog::OnWindowMessage(message, wparam, lparam);
    }
    void OnClose() override {
        ++closes;
        MDialog::OnClose();
    }
};

// Runs events until `done` holds or `cap_ms` passed; returns `done`'s last answer. The cap is
// generous: a loaded machine only makes a passing wait slower, never a failing one.
inline bool WaitUntil(const std::function<bool()>& done, int cap_ms = 20000) {
    for (int waited = 0; waited < cap_ms && !done(); waited += 5) DUI::Testing::ProcessEvents(5);
    return done();
}

class FacetteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DUI::Testing::EnsureApplication();
        DUI::Manager::SetInstance(QCoreApplication::applicationDirPath().toStdString());
    }

    // Creates the recorder dialog (shown, 800 x 600) after `init_ui` made its controls.
    RecorderDlg& MakeDialog(std::function<void(RecorderDlg&)> init_ui = nullptr) {
        dialog_ = std::make_unique<RecorderDlg>();
        dialog_->init_ui = std::move(init_ui);
        EXPECT_TRUE(
            dialog_->Create(nullptr, "FacetteTest", DUI::kStyleDialogPopup, 0, DUI::Rect{0, 0, 800, 600}));
        DUI::Testing::ProcessEvents();
        return *dialog_;
    }

    void TearDown() override {
        DUI::Testing::DismissPopups();
        dialog_.reset();
        DUI::Testing::ProcessEvents();
    }

    std::unique_ptr<RecorderDlg> dialog_;
};

}  // namespace facette_test

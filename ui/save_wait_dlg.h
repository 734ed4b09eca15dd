// SaveWaitDlg: the save tip that flashes after a change was queued for the mouse. It stays up
// until 2 seconds after the last restart. Its timer goes through TipTimers so tests can drive
// the time. Window thread only.
#pragma once

#include <functional>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr char kSaveWaitName[] = "SaveWaitDlg";
inline constexpr int kSaveWaitWidth = 500;
inline constexpr int kSaveWaitHeight = 200;

// How a dialog sets and kills its timers; empty members use the window's own timers.
struct TipTimers {
    std::function<void(int id, int period_ms)> set;
    std::function<void(int id)> kill;
};

class SaveWaitDlg final : public DUI::MDialog {
  public:
    SaveWaitDlg(TextSource texts, TipTimers timers = {});
    ~SaveWaitDlg() override;

    // Starts the running bar from 0, restarts the 2-second timer and shows the window.
    void Restart();

    void OnInitDialog() override;
    // A tip: shown without taking the keyboard focus from the main window.
    void OnCreate() override;
    void InitUI() override;
    void UISize() override {}
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void OnTimer(int id) override;
    void CloseDialog() override { DestroyWindow(); }

  private:
    void SetTipTimer();
    void KillTipTimer();

    TextSource texts_;
    TipTimers timers_;
};

}  // namespace tarnwick::ui

// DPIMsgDlg: the DPI tip that appears at the bottom-right corner of the screen when the mouse's
// DPI button changes the stage, and hides itself 2 seconds later. Window thread only.
#pragma once

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr char kDpiTipName[] = "DPIMsgDlg";
inline constexpr int kDpiTipWidth = 300;
inline constexpr int kDpiTipHeight = 130;

class DPIMsgDlg final : public DUI::MDialog {
  public:
    explicit DPIMsgDlg(TextSource texts);
    ~DPIMsgDlg() override;

    // Shows the value at the bottom-right corner for 2 seconds.
    void ShowDpi(int dpi);

    // A tip: shown without taking the keyboard focus from the main window.
    void OnCreate() override;
    void InitUI() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void OnTimer(int id) override;

  private:
    TextSource texts_;
};

}  // namespace tarnwick::ui

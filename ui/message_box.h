// CUIMessageBox and ShowMessageBox: the one way the windows inform or ask the user. A notice
// (button set 0) has one button, a question (set 4) an OK and a Cancel button.
// Window thread only.
#pragma once

#include <string>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr int kButtonsNotice = 0;
inline constexpr int kButtonsQuestion = 4;
inline constexpr char kMessageBoxName[] = "MessageBox";
inline constexpr int kMessageBoxWidth = 430;
inline constexpr int kMessageBoxHeight = 230;

class CUIMessageBox final : public DUI::MDialog {
  public:
    CUIMessageBox(std::string caption, std::string text, int buttons, TextSource texts);
    ~CUIMessageBox() override;

    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override {}
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void OnDestroy() override {}

  private:
    std::string caption_;
    std::string text_;
    int buttons_;
    TextSource texts_;
};

// Shows the box modally over `owner` (may be null) and returns 1 for OK, 2 for Cancel (also
// when the box was closed from outside).
int ShowMessageBox(DUI::MWindow* owner, const std::string& caption, const std::string& text, int buttons,
                   const TextSource& texts);

}  // namespace tarnwick::ui

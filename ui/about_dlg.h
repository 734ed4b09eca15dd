// AboutDlg: the about window with the logo and the mouse's version, and the version text rule.
// Window thread only (AboutVersionText: any thread).
#pragma once

#include <string>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr char kAboutName[] = "About Window";
inline constexpr int kAboutWidth = 500;
inline constexpr int kAboutHeight = 300;

// "<label>: v<first hex digit>.<last two hex digits>" of the USB release number, written in
// lower-case hexadecimal; a hexadecimal text shorter than two characters is the last part whole.
// 0x0105 gives v1.05, 0x1234 v1.34, 0 v0.0.
std::string AboutVersionText(const std::string& label, int release_number);

class AboutDlg final : public DUI::MDialog {
  public:
    AboutDlg(TextSource texts, int release_number);
    ~AboutDlg() override;

    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override {}
    bool OnMessage(int id, int code, std::intptr_t value) override;

  private:
    TextSource texts_;
    int release_number_;
};

// Creates the about dialog over `owner`, runs it modally and destroys it.
void ShowAboutDialog(DUI::MWindow* owner, const TextSource& texts, int release_number);

}  // namespace tarnwick::ui

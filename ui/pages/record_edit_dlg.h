// RecordEditDlg: the small modal dialog of the insert menu's key command. While its edit field
// has the focus a key capture runs for the dialog; the last key pressed or released is the one
// it returns. Window thread only.
#pragma once

#include <string>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

class KeyCapture;

inline constexpr char kRecordEditName[] = "RecordEditDlg";
inline constexpr int kRecordEditWidth = 360;
inline constexpr int kRecordEditHeight = 150;

class RecordEditDlg final : public DUI::MDialog {
  public:
    static constexpr int kIdTitle = 31;
    static constexpr int kIdClose = 32;
    static constexpr int kIdKeyLabel = 33;
    static constexpr int kIdKeyField = 34;
    static constexpr int kIdOk = 35;

    // `capture` may be null: then no key can be given and OK returns no key.
    RecordEditDlg(KeyCapture* capture, TextSource texts);
    ~RecordEditDlg() override;

    // Shows the dialog modally, centred on `owner`; true when it ended with OK.
    bool Run(DUI::MWindow* owner);
    int captured_code() const { return code_; }
    const std::string& captured_name() const { return name_; }

    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;

  private:
    void StartCapture();
    void EndCapture();

    KeyCapture* capture_;
    TextSource texts_;
    std::string title_;
    std::string initial_name_;
    int code_ = 0;
    std::string name_;
};

}  // namespace tarnwick::ui

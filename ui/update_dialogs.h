// The two progress dialogs of the updates: UpdateProcessDlg (program download) and UpdateTipDlg
// (firmware update). Both forget their controls when closed, so a late progress update finds
// nothing and changes nothing. Window thread only.
#pragma once

#include <string>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"

namespace tarnwick::ui {

inline constexpr char kUpdateProcessName[] = "UpdateProcessDlg";
inline constexpr int kUpdateProcessWidth = 360;
inline constexpr int kUpdateProcessHeight = 100;
inline constexpr char kUpdateTipName[] = "UpdateTipDlg";
inline constexpr int kUpdateTipWidth = 391;
inline constexpr int kUpdateTipHeight = 130;
// The close button a failed download adds to either dialog.
inline constexpr int kUpdateCloseButtonId = 33;

class UpdateProcessDlg final : public DUI::MDialog {
  public:
    UpdateProcessDlg();
    ~UpdateProcessDlg() override;

    // Bar to `percent`, status line "下载文件中: <percent>%".
    void ShowProgress(int percent);
    // The download failed: the status line says why, the bar empties and a button labelled
    // `close_label` closes the dialog.
    void ShowFailure(const std::string& text, const std::string& close_label);
    std::string StatusText() const;

    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override {}
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void CloseDialog() override;

  private:
    bool forgotten_ = false;
};

class UpdateTipDlg final : public DUI::MDialog {
  public:
    explicit UpdateTipDlg(TextSource texts);
    ~UpdateTipDlg() override;

    // Status line "<text>: <percent>%", bar to `percent`.
    void ShowStep(const std::string& text, int percent);
    // As UpdateProcessDlg::ShowFailure.
    void ShowFailure(const std::string& text, const std::string& close_label);
    std::string StatusText() const;

    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override {}
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void CloseDialog() override;

  private:
    TextSource texts_;
    bool forgotten_ = false;
};

}  // namespace tarnwick::ui

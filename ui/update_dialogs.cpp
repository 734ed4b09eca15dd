/*
 * Runs the two update progress dialogs, one for the program download and one for the firmware
 * update. Each dialog builds a white status line with id 31 and a progress bar with range 100.
 * Progress calls find those controls again by id on each call. On failure, a close button with id
 * kUpdateCloseButtonId is created once; clicking it calls DoCancel. CloseDialog sets forgotten_
 * before destroying the window, so any later progress, status or failure call finds no controls
 * and does nothing.
 */
#include "ui/update_dialogs.h"

#include "app/text_ids.h"
#include "facette/m_button.h"
#include "facette/m_progress.h"
#include "facette/m_text.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdStatus = 31;
constexpr int kIdBar = 32;
constexpr int kBarRange = 100;
constexpr int kBackBorder = 16;
constexpr DUI::Argb kWarningColor = 0xFFC80A0A;
constexpr char kDownloadingWord[] = "下载文件中";
constexpr char kUpgradingWord[] = "升级中";

std::string PercentText(const std::string& label, int percent) {
    return label + ": " + std::to_string(percent) + "%";
}

// UpdateTipDlg creates its warning notice first and its status line second, both with id 31.
// Keeping the last match therefore picks the status line. A forgotten dialog yields null.
DUI::MText* StatusLine(const DUI::MDialog& dialog, bool forgotten) {
    if (forgotten) return nullptr;
    // The firmware dialog's notice carries the same id; the status line is the last of them.
    DUI::MText* found = nullptr;
    for (const auto& control : dialog.GetControls())
        if (control->GetId() == kIdStatus)
            if (auto* text = dynamic_cast<DUI::MText*>(control.get())) found = text;
    return found;
}

DUI::MProgress* Bar(const DUI::MDialog& dialog, bool forgotten) {
    return forgotten ? nullptr : dialog.GetControlAs<DUI::MProgress>(kIdBar);
}

// The failure on the status line, an empty bar and a close button below the status line.
void ShowFailureOn(DUI::MDialog& dialog, bool forgotten, const std::string& text,
                   const std::string& close_label, DUI::Rect button_place) {
    if (forgotten) return;
    if (DUI::MText* status = StatusLine(dialog, forgotten)) status->SetTitle(text);
    if (DUI::MProgress* bar = Bar(dialog, forgotten)) {
        bar->SetProgress(0);
        bar->SetVisible(false);
    }
    DUI::MControl* button = dialog.GetControl(kUpdateCloseButtonId);
    if (button == nullptr)
        button = dialog.CreateControl("MButton", kUpdateCloseButtonId, button_place, "img_button.png");
    // The label is set only when the control supports a title.
    if (auto* labelled = dynamic_cast<DUI::MControlFont*>(button)) labelled->SetTitle(close_label);
}

bool IsCloseClick(int id, int code) {
    return id == kUpdateCloseButtonId && code == DUI::kNotifyClick;
}

}  // namespace

UpdateProcessDlg::UpdateProcessDlg() = default;
UpdateProcessDlg::~UpdateProcessDlg() = default;

void UpdateProcessDlg::OnInitDialog() {
    BringToTop();
    ShowWindow(true);
}

void UpdateProcessDlg::InitUI() {
    SetLayeredWindow(true);
    SetBackMode(1, kBackBorder);
    LoadBKImage("img_area_content.png");
    // The controls run from x 10 to w - 20. With the dialog width of 360 that is 10 to 340.
    const int w = GetClientRect().Width();
    if (auto* status =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdStatus, DUI::Rect{10, 30, w - 20, 50})))
        status->SetTextColor(DUI::kWhite);
    if (auto* bar =
            dynamic_cast<DUI::MProgress*>(CreateControl("MProgress", kIdBar, DUI::Rect{10, 60, w - 20, 80})))
        bar->SetRange(kBarRange);
}

void UpdateProcessDlg::ShowProgress(int percent) {
    // The bar's range is 100, so percent is read as 0–100. For 42 the status line reads "下载文件中:
    // 42%".
    if (DUI::MProgress* bar = Bar(*this, forgotten_)) bar->SetProgress(percent);
    if (DUI::MText* status = StatusLine(*this, forgotten_))
        status->SetTitle(PercentText(kDownloadingWord, percent));
}

std::string UpdateProcessDlg::StatusText() const {
    const DUI::MText* status = StatusLine(*this, forgotten_);
    return status ? status->GetTitle() : std::string();
}

void UpdateProcessDlg::ShowFailure(const std::string& text, const std::string& close_label) {
    const int w = GetClientRect().Width();
    // The button sits at the right, under the status line, 90 by 28 pixels.
    ShowFailureOn(*this, forgotten_, text, close_label, DUI::Rect{w - 110, 58, w - 20, 86});
}

bool UpdateProcessDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    if (IsCloseClick(id, code)) DoCancel();
    // Every click counts as handled, not only a click on the close button.
    return code == DUI::kNotifyClick;
}

void UpdateProcessDlg::CloseDialog() {
    // Set before DestroyWindow so that calls arriving after the close find nothing to change.
    forgotten_ = true;
    DestroyWindow();
}

UpdateTipDlg::UpdateTipDlg(TextSource texts) : texts_(std::move(texts)) {}
UpdateTipDlg::~UpdateTipDlg() = default;

void UpdateTipDlg::OnInitDialog() {
    BringToTop();
    ShowWindow(true);
}

void UpdateTipDlg::InitUI() {
    SetLayeredWindow(true);
    LoadBKImage("img_upgrade_bkg.png");
    const int w = GetClientRect().Width();
    if (auto* notice =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdStatus, DUI::Rect{20, 10, w - 20, 60}))) {
        // Without a text source the warning stays empty.
        notice->SetTitle(texts_ ? texts_(text::kFirmwareUpdateWarning) : std::string());
        notice->SetTextColor(kWarningColor);
        notice->SetMultiLine(true);
    }
    if (auto* status =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdStatus, DUI::Rect{20, 60, w - 20, 80}))) {
        status->SetTitle(kUpgradingWord);
        status->SetTextColor(DUI::kWhite);
    }
    if (auto* bar =
            dynamic_cast<DUI::MProgress*>(CreateControl("MProgress", kIdBar, DUI::Rect{20, 80, w - 20, 116})))
        bar->SetRange(kBarRange);
}

void UpdateTipDlg::ShowStep(const std::string& text, int percent) {
    // With text "升级中" and 30, the status line reads "升级中: 30%".
    if (DUI::MText* status = StatusLine(*this, forgotten_)) status->SetTitle(PercentText(text, percent));
    if (DUI::MProgress* bar = Bar(*this, forgotten_)) bar->SetProgress(percent);
}

std::string UpdateTipDlg::StatusText() const {
    const DUI::MText* status = StatusLine(*this, forgotten_);
    return status ? status->GetTitle() : std::string();
}

void UpdateTipDlg::ShowFailure(const std::string& text, const std::string& close_label) {
    const int w = GetClientRect().Width();
    // Placed at the right, over the lower part of the bar, 100 by 30 pixels.
    ShowFailureOn(*this, forgotten_, text, close_label, DUI::Rect{w - 120, 84, w - 20, 114});
}

bool UpdateTipDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    if (IsCloseClick(id, code)) DoCancel();
    return code == DUI::kNotifyClick;
}

void UpdateTipDlg::CloseDialog() {
    forgotten_ = true;
    DestroyWindow();
}

}  // namespace tarnwick::ui

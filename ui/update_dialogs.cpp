#include "ui/update_dialogs.h"

#include "app/text_ids.h"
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
    const int w = GetClientRect().Width();
    if (auto* status =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdStatus, DUI::Rect{10, 30, w - 20, 50})))
        status->SetTextColor(DUI::kWhite);
    if (auto* bar =
            dynamic_cast<DUI::MProgress*>(CreateControl("MProgress", kIdBar, DUI::Rect{10, 60, w - 20, 80})))
        bar->SetRange(kBarRange);
}

void UpdateProcessDlg::ShowProgress(int percent) {
    if (DUI::MProgress* bar = Bar(*this, forgotten_)) bar->SetProgress(percent);
    if (DUI::MText* status = StatusLine(*this, forgotten_))
        status->SetTitle(PercentText(kDownloadingWord, percent));
}

std::string UpdateProcessDlg::StatusText() const {
    const DUI::MText* status = StatusLine(*this, forgotten_);
    return status ? status->GetTitle() : std::string();
}

bool UpdateProcessDlg::OnMessage(int /*id*/, int code, std::intptr_t /*value*/) {
    return code == DUI::kNotifyClick;
}

void UpdateProcessDlg::CloseDialog() {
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
    if (DUI::MText* status = StatusLine(*this, forgotten_)) status->SetTitle(PercentText(text, percent));
    if (DUI::MProgress* bar = Bar(*this, forgotten_)) bar->SetProgress(percent);
}

std::string UpdateTipDlg::StatusText() const {
    const DUI::MText* status = StatusLine(*this, forgotten_);
    return status ? status->GetTitle() : std::string();
}

bool UpdateTipDlg::OnMessage(int /*id*/, int code, std::intptr_t /*value*/) {
    return code == DUI::kNotifyClick;
}

void UpdateTipDlg::CloseDialog() {
    forgotten_ = true;
    DestroyWindow();
}

}  // namespace tarnwick::ui

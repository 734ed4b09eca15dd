/*
 * Runs the save tip. OnCreate keeps the window from taking the focus, and OnInitDialog shows it on
 * top and starts both the hide timer and the animation timer. InitUI places the logo, the tip text
 * and a running progress bar. Restart starts the bar from zero, restarts the hide timer and shows
 * the window again. When the hide timer fires, OnTimer hides the window and reports the state;
 * that timer goes through the injected functions when they are given.
 */
#include "ui/save_wait_dlg.h"

#include <QWidget>

#include "app/text_ids.h"
#include "facette/m_progress.h"
#include "facette/m_text.h"
#include "facette/manager.h"
#include "ui/report_state.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdTipLogo = 31;
constexpr int kIdTipText = 32;
constexpr int kIdTipBar = 33;
constexpr int kTextFont = 20;
constexpr int kBarRange = 100;
constexpr int kRunForever = -1;

}  // namespace

SaveWaitDlg::SaveWaitDlg(TextSource texts, TipTimers timers)
    : texts_(std::move(texts)), timers_(std::move(timers)) {}

SaveWaitDlg::~SaveWaitDlg() = default;

// set and kill each fall back on their own, so a TipTimers with only one member mixes injected and
// window timers.
void SaveWaitDlg::SetTipTimer() {
    if (timers_.set)
        timers_.set(kSaveTipTimer, kSaveTipMs);
    else
        SetTimer(kSaveTipTimer, kSaveTipMs);
}

void SaveWaitDlg::KillTipTimer() {
    if (timers_.kill)
        timers_.kill(kSaveTipTimer);
    else
        KillTimer(kSaveTipTimer);
}

void SaveWaitDlg::OnInitDialog() {
    BringToTop();
    ShowWindow(true);
    SetTipTimer();
    SetMTimer(kSaveTipAnimationMs);
}

void SaveWaitDlg::OnCreate() {
    // A tip flashes up while the user works in the main window: a keyboard user keeps the focus.
    if (QWidget* widget = Widget()) {
        widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    DUI::MDialog::OnCreate();
}

void SaveWaitDlg::InitUI() {
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    // The logo is created with a placeholder rectangle and then sized to its own image at the same
    // corner.
    DUI::MControl* logo = CreateControl("MPicture", kIdTipLogo, DUI::Rect{10, 10, 10, 10}, "logo.png");
    if (logo) {
        const DUI::Size size = logo->GetImageSize();
        logo->SetRect(DUI::Rect{10, 10, 10 + size.cx, 10 + size.cy});
    }
    auto* text =
        dynamic_cast<DUI::MText*>(CreateControl("MText", kIdTipText, DUI::Rect{10, 100, w - 10, 130}));
    if (text) {
        text->SetTitle(texts_ ? texts_(text::kSaveTip) : std::string());
        text->SetTextColor(DUI::Manager::m_select_color);
        text->SetFont(kTextFont);
        text->SetAlignment(DUI::kAlignCenter);
    }
    auto* bar = dynamic_cast<DUI::MProgress2*>(
        CreateControl("MProgress2", kIdTipBar, DUI::Rect{10, 130, w - 20, 150}));
    if (bar) {
        bar->SetRange(kBarRange);
        bar->AddMTimer();
    }
}

void SaveWaitDlg::Restart() {
    if (auto* bar = GetControlAs<DUI::MProgress2>(kIdTipBar)) {
        bar->SetRun(true, kRunForever);
        bar->SetProgress(0);
    }
    // Killing before setting restarts the full period, so the tip stays up kSaveTipMs after the
    // last Restart.
    KillTipTimer();
    SetTipTimer();
    ShowWindow(true);
}

bool SaveWaitDlg::OnMessage(int /*id*/, int code, std::intptr_t /*value*/) {
    // Clicks count as handled and do nothing.
    return code == DUI::kNotifyClick;
}

void SaveWaitDlg::OnTimer(int id) {
    // Only the hide timer is handled here.
    if (id != kSaveTipTimer) return;
    KillTipTimer();
    ShowWindow(false);
    ReportState("save-tip-hidden");
}

}  // namespace tarnwick::ui

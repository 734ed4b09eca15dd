/*
 * Shows a DPI value as a large number and a bar in a small tip window at the bottom-right of the
 * primary screen's work area. InitUI makes the close button, value text, unit text and bar once,
 * and ShowDpi later finds them by id to update the value and bar, moves the window, shows it and
 * starts the tip timer. The tip hides either when that timer fires or when the close button is
 * clicked, and both paths stop the timer first.
 */
#include "ui/dpi_msg_dlg.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "app/text_ids.h"
#include "facette/m_progress.h"
#include "facette/m_text.h"
#include "facette/manager.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdClose = 31;
constexpr int kIdValue = 32;
constexpr int kIdUnit = 33;
constexpr int kIdBar = 34;
// ShowDpi passes the raw DPI to the bar, so this range is measured in DPI units.
constexpr int kBarRange = 16000;
constexpr int kValueWeight = 36;
constexpr int kUnitWeight = 20;
constexpr DUI::Argb kUnitColor = 0xFFC8C8C8;
// Pixels left between the tip and the work area's right and bottom edges.
constexpr int kCornerGap = 2;

}  // namespace

DPIMsgDlg::DPIMsgDlg(TextSource texts) : texts_(std::move(texts)) {}
DPIMsgDlg::~DPIMsgDlg() = default;

void DPIMsgDlg::OnCreate() {
    // A tip flashes up while the user works in the main window: a keyboard user keeps the focus.
    if (QWidget* widget = Widget()) {
        widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    DUI::MDialog::OnCreate();
}

void DPIMsgDlg::InitUI() {
    const int w = GetClientRect().Width();
    if (DUI::MControl* close =
            CreateControl("CImageButton", kIdClose, DUI::Rect{w - 36, 10, w - 6, 40}, "sysbtn_close.png"))
        close->SetTooltip(texts_ ? texts_(text::kCloseTooltip) : std::string());
    if (auto* value =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdValue, DUI::Rect{10, 30, 170, 80}))) {
        // Starting text only; each ShowDpi replaces it with the real value.
        value->SetTitle("1600");
        value->SetFont(kValueWeight);
        value->SetTextColor(DUI::Manager::m_select_color);
    }
    if (auto* unit =
            dynamic_cast<DUI::MText*>(CreateControl("MText", kIdUnit, DUI::Rect{170, 50, 310, 80}))) {
        unit->SetTitle("DPI");
        unit->SetFont(kUnitWeight);
        unit->SetTextColor(kUnitColor);
    }
    if (auto* bar =
            dynamic_cast<DUI::MProgress*>(CreateControl("MProgress", kIdBar, DUI::Rect{10, 80, w - 20, 100})))
        bar->SetRange(kBarRange);
}

void DPIMsgDlg::ShowDpi(int dpi) {
    if (auto* value = GetControlAs<DUI::MText>(kIdValue)) value->SetTitle(std::to_string(dpi));
    if (auto* bar = GetControlAs<DUI::MProgress>(kIdBar)) bar->SetProgress(dpi);
    // Example: with a work area at x 0 and width 1920, right is 1920, so the tip ends at 1918. If
    // there is no primary screen, the tip stays where it was.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int right = area.x() + area.width();
        const int bottom = area.y() + area.height();
        MoveWindow(DUI::Rect{right - kDpiTipWidth - kCornerGap, bottom - kDpiTipHeight - kCornerGap,
                             right - kCornerGap, bottom - kCornerGap});
    }
    ShowWindow(true);
    SetTimer(kDpiTipTimer, kDpiTipMs);
}

bool DPIMsgDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    if (id == kIdClose && code == DUI::kNotifyClick) {
        // The timer is stopped here too, so a later tick does not hide a tip that ShowDpi has
        // shown again.
        KillTimer(kDpiTipTimer);
        ShowWindow(false);
        return true;
    }
    return false;
}

void DPIMsgDlg::OnTimer(int id) {
    // Any other timer id is left alone.
    if (id != kDpiTipTimer) return;
    KillTimer(kDpiTipTimer);
    ShowWindow(false);
}

}  // namespace tarnwick::ui

// MDialog; see m_dialog.h.
#include "facette/m_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "facette/control_factory.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Timer id of the animation timer; window code uses ids from 0 up.
constexpr int kMTimerId = -1;

}  // namespace

void PaintManager::SetBackColor(ColorRef back, ColorRef frame) {
    has_back_ = true;
    back_ = back;
    frame_ = frame;
}

MDialog::MDialog() = default;

MDialog::~MDialog() {
    OnDestroying();
    DestroyWindow();
}

// Returns 0 without doing anything when a modal run is already active on this dialog. The window
// is made application-modal only if it was not yet visible, and its previous modality is restored
// afterwards. The result comes from modal_result_, not from the loop's return value.
int MDialog::ShowModal() {
    if (!IsWindow() || modal_loop_ != nullptr) return 0;
    QWidget* widget = Widget();
    const Qt::WindowModality old_modality = widget->windowModality();
    if (!widget->isVisible()) {
        widget->setWindowModality(Qt::ApplicationModal);
        ShowWindow(true);
    }
    // EndModal may run before the loop starts, for example while ShowWindow delivers events or
    // before ShowModal was called. The loop is then skipped and the stored result is returned at
    // once.
    if (!end_requested_) {
        QEventLoop loop;
        modal_loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        modal_loop_ = nullptr;
    }
    // Cleared so that the next ShowModal runs its loop again.
    end_requested_ = false;
    // The window may have been destroyed during the loop, because OnDestroying exits it.
    if (IsWindow()) {
        Widget()->hide();
        Widget()->setWindowModality(old_modality);
    }
    return modal_result_;
}

// The result is stored even when no loop runs. For example, EndModal(kIdOk) before ShowModal makes
// ShowModal show the window, skip its loop and return kIdOk.
void MDialog::EndModal(int result) {
    modal_result_ = result;
    end_requested_ = true;
    if (modal_loop_ != nullptr) modal_loop_->exit(result);
}

MControl* MDialog::CreateControl(const std::string& class_name, int id, const Rect& rect,
                                 const std::string& image, bool visible, bool enabled) {
    return MakeControl(nullptr, class_name, id, rect, image, visible, enabled);
}

MControl* MDialog::CreateArea(MControl* area, const std::string& class_name, int id, const Rect& rect,
                              const std::string& image, bool visible, bool enabled) {
    return MakeControl(area, class_name, id, rect, image, visible, enabled);
}

// Returns nullptr when there is no window or the class name is unknown. The first state is written
// straight into the fields before Attach, so attaching sees the requested rectangle, image,
// visibility and enabled state. controls_ owns the control; the returned pointer lives until
// OnDestroying moves the list out.
MControl* MDialog::MakeControl(MControl* area, const std::string& class_name, int id, const Rect& rect,
                               const std::string& image, bool visible, bool enabled) {
    if (!IsWindow()) return nullptr;
    std::unique_ptr<MControl> control = CreateControlByClass(class_name);
    if (!control) return nullptr;
    control->image_ = image;
    control->rect_ = rect;
    control->visible_ = visible;
    control->enabled_ = enabled;
    control->Attach(this, area, id, class_name, Widget());
    controls_.push_back(std::move(control));
    return controls_.back().get();
}

// Linear search in creation order, so with duplicate ids the earliest control wins.
MControl* MDialog::GetControl(int id) const {
    for (const auto& control : controls_) {
        if (control->GetId() == id) return control.get();
    }
    return nullptr;
}

// Returns OnMessage's answer, or false for a null control or a dialog without a window.
bool MDialog::SendNotify(MControl* control, int code, std::intptr_t value) {
    if (control == nullptr || !IsWindow()) return false;
    return OnMessage(control->GetId(), code, value);
}

void MDialog::LoadBKImage(const std::string& file) {
    back_image_ = file;
    if (IsWindow()) Widget()->update();
}

// A negative border is clamped to 0.
void MDialog::SetBackMode(int mode, int border) {
    back_mode_ = mode;
    back_border_ = std::max(0, border);
    if (IsWindow()) Widget()->update();
}

// Does nothing before the window exists; the setting is not remembered for later.
void MDialog::SetLayeredWindow(bool layered) {
    if (!IsWindow()) return;
    Widget()->setAttribute(Qt::WA_TranslucentBackground, layered);
    Widget()->update();
}

// The period is at least 1 ms, so SetMTimer(0) gives 1 ms. The running timer is killed first and
// restarted by UpdateMTimer only if something wants it.
void MDialog::SetMTimer(int period_ms) {
    mtimer_period_ = std::max(1, period_ms);
    KillTimer(kMTimerId);  // a new period takes effect at once
    UpdateMTimer();
}

// A zero period keeps UpdateMTimer from starting the timer again until the next SetMTimer.
void MDialog::KillMTimer() {
    mtimer_period_ = 0;
    KillTimer(kMTimerId);
}

bool MDialog::IsMTimerRunning() const {
    return HasTimer(kMTimerId);
}

// The timer is wanted only when the period is set, the window is visible and at least one joined
// control is shown and animating. A timer that is already running is left alone, so its period
// stays unchanged.
void MDialog::UpdateMTimer() {
    bool wanted = mtimer_period_ > 0 && IsWindow() && Widget()->isVisible();
    if (wanted) {
        wanted =
            std::any_of(controls_.begin(), controls_.end(), [](const std::unique_ptr<MControl>& control) {
                return control->InMTimer() && control->IsShown() && control->IsAnimating();
            });
    }
    if (wanted && !HasTimer(kMTimerId)) {
        SetTimer(kMTimerId, mtimer_period_, [this](int) { TickMTimer(); });
    } else if (!wanted && HasTimer(kMTimerId)) {
        KillTimer(kMTimerId);
    }
}

void MDialog::OnShownChanged(bool) {
    UpdateMTimer();
}

// IsAnimating is not checked here: every joined, shown control ticks while the timer runs.
void MDialog::TickMTimer() {
    // Copy the list: an animation step may create or hide controls.
    std::vector<MControl*> animated;
    for (const auto& control : controls_) {
        if (control->InMTimer() && control->IsShown()) animated.push_back(control.get());
    }
    for (MControl* control : animated) control->OnMTimer();
    // An animation that has ended lets the timer stop.
    UpdateMTimer();
}

// Layout runs on the freshly created controls before OnInitDialog sees them.
void MDialog::OnCreate() {
    InitUI();
    UISize();
    OnInitDialog();
}

void MDialog::OnSize(int, int) {
    if (IsWindow()) UISize();
}

// A close request ends a modal run with kIdCancel before the base class closes the window.
void MDialog::OnClose() {
    if (IsModalRunning()) EndModal(kIdCancel);
    MWindow::OnClose();
}

void MDialog::OnEscape() {
    if (IsModalRunning()) DoCancel();
}

// The loop is exited with kIdCancel unless EndModal already chose a result. Without an application
// instance no deferred deletion is queued, so the controls are deleted as soon as this function
// returns.
void MDialog::OnDestroying() {
    if (modal_loop_ != nullptr) {
        if (!end_requested_) modal_result_ = kIdCancel;
        modal_loop_->exit(modal_result_);
    }
    if (controls_.empty()) return;
    // A control may be the one whose click led here: detach the widgets now, delete the controls
    // once the current event is over.
    auto graveyard = std::make_shared<std::vector<std::unique_ptr<MControl>>>(std::move(controls_));
    // A moved-from vector is only valid, not known to be empty. Clearing it lets GetControl and
    // the timer find nothing.
    controls_.clear();
    for (auto& control : *graveyard) control->DetachWidget();
    if (QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), [graveyard]() { graveyard->clear(); });
    }
}

// The image comes first, then the paint manager's colours, then the skin defaults. A translucent
// window with neither image nor colours is left unpainted.
void MDialog::PaintBackground(QPainter& painter) {
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    const QRect all = widget->rect();
    const QPixmap& image = paint::SkinImage(back_image_);
    if (!image.isNull()) {
        // Mode 1 draws nine-slice with `border` on every edge, using frame 0 of a one-frame image;
        // any other mode uses DrawFrame.
        if (back_mode_ == 1) {
            const int b = back_border_;
            paint::DrawNine(painter, all, image, 0, 1, QMargins(b, b, b, b));
        } else {
            paint::DrawFrame(painter, all, image);
        }
        return;
    }
    if (paint_manager_.HasBackColor()) {
        painter.fillRect(all, paint::FromColorRef(paint_manager_.GetBackColor()));
        painter.setPen(paint::FromColorRef(paint_manager_.GetFrameColor()));
        // Shrinking by one pixel keeps the one-pixel outline inside the widget, because drawRect
        // covers width + 1 pixels.
        painter.drawRect(all.adjusted(0, 0, -1, -1));
        return;
    }
    if (!widget->testAttribute(Qt::WA_TranslucentBackground)) {
        painter.fillRect(all, paint::FromArgb(skin::kWindowBack));
        painter.setPen(paint::FromArgb(skin::kBorder));
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

}  // namespace DUI

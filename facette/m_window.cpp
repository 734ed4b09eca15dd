// MWindow and its Qt widget; see m_window.h and window_widget.h.
#include "facette/m_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <map>

#include "facette/accessibility/accessibility.h"
#include "facette/focus_order.h"
#include "facette/m_dialog.h"
#include "facette/manager.h"
#include "facette/skin_paint.h"
#include "facette/window_thread.h"
#include "facette/window_widget.h"

namespace DUI {
namespace {

// Each MWindow adds itself here when constructed and removes itself when destroyed. FindWindow and
// AllWindows read this list.
std::vector<MWindow*>& LiveWindows() {
    static std::vector<MWindow*> windows;
    return windows;
}

// Copies the Qt key fields, text included, into the framework's KeyEvent, marked as press or
// release.
KeyEvent ToKeyEvent(const QKeyEvent* event, bool down) {
    KeyEvent key;
    key.down = down;
    key.qt_key = event->key();
    key.native_virtual_key = event->nativeVirtualKey();
    key.native_scan_code = event->nativeScanCode();
    key.auto_repeat = event->isAutoRepeat();
    key.text = event->text().toStdString();
    return key;
}

}  // namespace

// ---- WindowWidget ----

WindowWidget::WindowWidget(MWindow* window, QWidget* parent) : QWidget(parent), window_(window) {}

WindowWidget::~WindowWidget() {
    // If Qt destroys the widget first, this clears the window's pointer so the window does not
    // reach a freed widget.
    if (window_ != nullptr) window_->widget_ = nullptr;
}

void WindowWidget::paintEvent(QPaintEvent*) {
    // A dialog paints its own background. Another window fills with the window colour unless it is
    // translucent.
    auto* dialog = dynamic_cast<MDialog*>(window_);
    QPainter painter(this);
    if (dialog != nullptr) {
        dialog->PaintBackground(painter);
    } else if (!testAttribute(Qt::WA_TranslucentBackground)) {
        painter.fillRect(rect(), paint::FromArgb(skin::kWindowBack));
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (window_ != nullptr) window_->OnSize(width(), height());
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // Qt never closes the window behind the program's back: the request goes to the handlers.
    event->ignore();
    // This goes through the window's message handler synchronously; the base handler answers
    // kWmClose with OnClose.
    if (window_ != nullptr) window_->SendMessage(kWmClose, 0, 0);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the caption strip of a window that is not maximised starts a move.
    if (window_ == nullptr || event->button() != Qt::LeftButton ||
        event->position().y() >= window_->GetCaptionHeight() || isMaximized()) {
        return;
    }
    // The system move keeps window managers happy; without one (offscreen, bare X) move by hand.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset from the frame's corner keeps the window at the same place under the cursor while
    // it is dragged.
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - drag_offset_);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    if (window_ == nullptr) return;
    const KeyEvent key = ToKeyEvent(event, true);
    // A key that PreTranslateMessage takes reaches neither OnKeyDown nor the Escape handling.
    if (window_->PreTranslateMessage(key)) return;
    window_->OnKeyDown(key);
    // Escape that no control used closes the window's pop-up or dialog with its cancel result.
    if (window_ != nullptr && event->key() == Qt::Key_Escape && !event->isAutoRepeat() &&
        !window_->HoldsNavigationKeys())
        window_->OnEscape();
}

bool WindowWidget::focusNextPrevChild(bool next) {
    // A window that holds the navigation keys keeps Tab for itself; otherwise focus moves through
    // MoveFocus.
    if (window_ != nullptr && window_->HoldsNavigationKeys()) return true;
    return MoveFocus(this, next);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    if (window_ == nullptr) return;
    const KeyEvent key = ToKeyEvent(event, false);
    if (!window_->PreTranslateMessage(key)) window_->OnKeyUp(key);
}

void WindowWidget::changeEvent(QEvent* event) {
    if (window_ != nullptr && event->type() == QEvent::ActivationChange)
        window_->OnNcActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

void WindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window_ != nullptr) window_->OnShownChanged(true);
}

void WindowWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (window_ != nullptr) window_->OnShownChanged(false);
}

// ---- MRender ----

Icon MRender::LoadIconFromFile(const std::string& file) {
    // The icon keeps the resolved path. QImageReader::canRead only checks that Qt recognises the
    // file's format.
    const std::string path = Manager::SkinPath(file);
    QImageReader reader(paint::Q(path));
    if (!reader.canRead()) return Icon();
    return Icon(path);
}

// ---- MWindow ----

struct MWindow::Timers {
    std::map<int, std::unique_ptr<QTimer>> by_id;
};

// alive_ points back at this window. Timer ticks and posted messages hold only a weak_ptr to it
// and check it before use.
MWindow::MWindow() : timers_(std::make_unique<Timers>()), alive_(std::make_shared<MWindow*>(this)) {
    LiveWindows().push_back(this);
}

MWindow::~MWindow() {
    *alive_ = nullptr;
    std::erase(LiveWindows(), this);
    timers_->by_id.clear();
    if (widget_ != nullptr) {
        widget_->Detach();
        widget_->hide();
        widget_->deleteLater();
        widget_ = nullptr;
    }
}

bool MWindow::Create(MWindow* parent, const std::string& title, uint32_t style, uint32_t ex_style,
                     const Rect& rect) {
    // Creation fails if the window already has a widget or no Qt application exists.
    if (widget_ != nullptr || QGuiApplication::instance() == nullptr) return false;
    parent_ = parent;
    title_ = title;
    style_ = style;
    ex_style_ = ex_style;
    // A window (or a pop-up over it) may be asked for before any control exists.
    Accessibility::Install();
    widget_ = new WindowWidget(this, parent != nullptr ? parent->Widget() : nullptr);
    widget_->setWindowTitle(paint::Q(title));
    widget_->setObjectName(paint::Q(GetWindowClassName()));
    ApplyFlags();
    // The size is floored at 1×1.
    widget_->setGeometry(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
    OnCreate();
    // widget_ is checked again because OnCreate may destroy the window.
    if (widget_ != nullptr && (style & kStyleVisible) != 0) ShowWindow(true);
    return widget_ != nullptr;
}

void MWindow::ApplyFlags() {
    // Every window is frameless; the tool and top-most flags come from ex_style_.
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if ((ex_style_ & kExStyleToolWindow) != 0) flags |= Qt::Tool;
    if ((ex_style_ & kExStyleTopMost) != 0) flags |= Qt::WindowStaysOnTopHint;
    widget_->setWindowFlags(flags);
}

void MWindow::DestroyWindow() {
    if (widget_ == nullptr) return;
    // The destroy hooks run while the widget and timers still exist. PostNcDestroy runs last,
    // after widget_ is cleared.
    OnDestroy();
    OnDestroying();
    timers_->by_id.clear();
    WindowWidget* widget = widget_;
    widget_ = nullptr;
    widget->Detach();
    widget->hide();
    widget->deleteLater();
    PostNcDestroy();
}

void MWindow::CenterWindow() {
    if (widget_ == nullptr) return;
    QRect area;
    // Centres on the parent's frame, or else on the primary screen's free area. With neither, the
    // window stays where it is.
    if (parent_ != nullptr && parent_->Widget() != nullptr) {
        area = parent_->Widget()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isEmpty()) return;
    QRect frame = widget_->frameGeometry();
    frame.moveCenter(area.center());
    widget_->move(frame.topLeft());
}

void MWindow::ShowWindow(bool show) {
    if (widget_ == nullptr) return;
    if (show) {
        widget_->show();
    } else {
        widget_->hide();
    }
}

bool MWindow::IsVisible() const {
    return widget_ != nullptr && widget_->isVisible();
}

void MWindow::BringToTop() {
    if (widget_ == nullptr) return;
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void MWindow::SetTopMost(bool top_most) {
    if (widget_ == nullptr) return;
    ex_style_ = top_most ? (ex_style_ | kExStyleTopMost) : (ex_style_ & ~kExStyleTopMost);
    const bool shown = widget_->isVisible();
    // Qt hides a visible widget when its window flags change, so a window that was shown is shown
    // again.
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, top_most);
    if (shown) widget_->show();
}

void MWindow::MoveWindow(const Rect& r) {
    if (widget_ != nullptr)
        widget_->setGeometry(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
}

Rect MWindow::GetWindowRect() const {
    return widget_ != nullptr ? paint::FromQRect(widget_->geometry()) : Rect{};
}

Rect MWindow::GetClientRect() const {
    return widget_ != nullptr ? Rect{0, 0, widget_->width(), widget_->height()} : Rect{};
}

void MWindow::SetIcon(const Icon& icon) {
    if (widget_ != nullptr && !icon.IsNull()) widget_->setWindowIcon(QIcon(paint::Q(icon.GetPath())));
}

void MWindow::SetTimer(int id, int period_ms, TimerCallback callback) {
    if (widget_ == nullptr) return;
    auto timer = std::make_unique<QTimer>();
    // A negative period is raised to 0.
    timer->setInterval(std::max(0, period_ms));
    std::weak_ptr<MWindow*> alive = alive_;
    // A tick goes to the callback if one was given, otherwise to OnTimer. It is dropped once the
    // window is gone.
    QObject::connect(timer.get(), &QTimer::timeout, [alive, id, callback]() {
        auto window = alive.lock();
        if (!window || *window == nullptr) return;
        if (callback) {
            callback(id);
        } else {
            (*window)->OnTimer(id);
        }
    });
    timer->start();
    // Reusing an id replaces the earlier timer; destroying that timer stops it.
    timers_->by_id[id] = std::move(timer);
}

void MWindow::KillTimer(int id) {
    auto found = timers_->by_id.find(id);
    if (found == timers_->by_id.end()) return;
    // Stopped first, so no further tick of this id fires.
    found->second->stop();
    // The timer may be the one whose tick is running now; let Qt delete it afterwards.
    found->second.release()->deleteLater();
    timers_->by_id.erase(found);
}

bool MWindow::HasTimer(int id) const {
    return timers_->by_id.count(id) != 0;
}

void MWindow::PostMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    std::weak_ptr<MWindow*> alive = alive_;
    // The message runs later on the window thread. It is dropped if by then the window is
    // destroyed or IsWindow is false.
    PostToWindowThread([alive, message, wparam, lparam]() {
        auto window = alive.lock();
        if (window && *window != nullptr && (*window)->IsWindow())
            (*window)->OnWindowMessage(message, wparam, lparam);
    });
}

intptr_t MWindow::SendMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // The handler runs at once. Without a window, the result is 0.
    return IsWindow() ? OnWindowMessage(message, wparam, lparam) : 0;
}

MWindow* MWindow::FindWindow(const std::string& title) {
    // Returns the first live window whose title matches exactly.
    for (MWindow* window : LiveWindows()) {
        if (window->IsWindow() && window->title_ == title) return window;
    }
    return nullptr;
}

std::vector<MWindow*> MWindow::AllWindows() {
    return LiveWindows();
}

QWidget* MWindow::Widget() const {
    return widget_;
}

intptr_t MWindow::OnWindowMessage(uint32_t message, uintptr_t, intptr_t) {
    // The base handler acts only on kWmClose, and always returns 0.
    if (message == kWmClose) OnClose();
    return 0;
}

void MWindow::OnMinimize() {
    if (widget_ != nullptr) widget_->showMinimized();
}

void MWindow::OnMaximize() {
    if (widget_ == nullptr) return;
    // Toggles between the maximised and normal states.
    if (widget_->isMaximized()) {
        widget_->showNormal();
    } else {
        widget_->showMaximized();
    }
}

bool MWindow::IsZoomed() const {
    return widget_ != nullptr && widget_->isMaximized();
}

void MWindow::OnClose() {
    CloseDialog();
}

}  // namespace DUI

#include "ui/input/window_key_capture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "facette/m_window.h"
#include "features/keys/key_decoder.h"
#include "features/keys/key_positions.h"

namespace tarnwick::ui {
namespace {

// Native scan codes of X11 and Wayland are evdev codes moved up by 8.
constexpr quint32 kEvdevToNative = 8;

// A keypad key types a digit or the decimal sign exactly when Num Lock is on.
bool TypesKeypadCharacter(const QKeyEvent& key) {
    const int qt_key = key.key();
    return (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || qt_key == Qt::Key_Period ||
           qt_key == Qt::Key_Comma;
}

}  // namespace

WindowKeyCapture::WindowKeyCapture(const keys::LayoutNames& layout) : layout_(layout) {}

WindowKeyCapture::~WindowKeyCapture() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void WindowKeyCapture::Start(DUI::MWindow* owner, int mode, Sink sink) {
    End(owner_);
    if (!labels_) labels_ = keys::XkbLayoutLabels::Create(layout_);
    // Installing again moves the filter to the front; it is never installed twice.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
    owner_ = owner;
    owner_widget_ = owner ? owner->Widget() : nullptr;
    mode_ = mode;
    sink_ = std::move(sink);
    active_ = true;
}

void WindowKeyCapture::End(DUI::MWindow* owner) {
    if (!active_ || owner != owner_) return;
    active_ = false;
    owner_ = nullptr;
    owner_widget_ = nullptr;
    mode_ = 0;
    sink_ = nullptr;
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool WindowKeyCapture::BelongsToOwner(const QWindow* window) const {
    if (!owner_) return true;
    const QWindow* owner_window = owner_widget_ ? owner_widget_->windowHandle() : nullptr;
    if (!owner_window) return false;
    for (; window; window = window->transientParent()) {
        if (window == owner_window) return true;
    }
    return false;
}

bool WindowKeyCapture::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the window first and is then passed on to the focused widget: taking it
    // at the window sees every key once.
    const QEvent::Type type = event->type();
    if (!active_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    if (!BelongsToOwner(static_cast<const QWindow*>(watched))) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Repeats arrive as presses; a repeat's release is not a key let go.
    if (type == QEvent::KeyRelease && key->isAutoRepeat()) return false;
    Deliver(*key);
    return false;
}

void WindowKeyCapture::Deliver(const QKeyEvent& key) {
    if (key.nativeScanCode() <= kEvdevToNative) return;
    const int evdev_code = static_cast<int>(key.nativeScanCode() - kEvdevToNative);
    const int action = key.type() == QEvent::KeyPress ? keys::kRawActionPress : keys::kRawActionRelease;
    const keys::KeyStroke stroke{evdev_code, action,
                                 keys::IsNumLockKey(evdev_code) && TypesKeypadCharacter(key)};
    const keys::RawKeyEvent event =
        keys::DecodeKeyStroke(stroke, keys::ProcessModifierState(), labels_.get());
    if (event.name.empty()) return;
    const Sink sink = sink_;  // the sink may end or restart the capture
    if (sink) sink(event);
}

}  // namespace tarnwick::ui

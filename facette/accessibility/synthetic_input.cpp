/*
 * Turns accessibility actions into mouse and key events delivered to a control's widget with
 * QApplication::sendEvent, so the widget handles them at once through its ordinary input handlers.
 * ClickAt and DragTo first ask Reachable whether the control can take input, then send press and
 * release in order, with a move between them for a drag. PressReturn needs only a non-null widget.
 */
#include "facette/accessibility/synthetic_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "facette/m_control.h"

namespace DUI::Accessibility {
namespace {

// The local point is the event position, and its screen mapping is the global position. `button`
// is the button that changed and `held` is the set still down after the event.
void SendMouse(QWidget* widget, QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(at.x, at.y);
    QMouseEvent event(type, local, QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Null when the control has no widget or is hidden or disabled, so the callers send nothing and
// return false.
QWidget* Reachable(MControl& control) {
    QWidget* widget = control.Widget();
    if (widget == nullptr || !control.IsShown() || !control.IsEnabled()) return nullptr;
    return widget;
}

}  // namespace

bool ClickAt(MControl& control, Point local) {
    QWidget* widget = Reachable(control);
    if (widget == nullptr) return false;
    SendMouse(widget, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    return true;
}

bool DragTo(MControl& control, Point from, Point to) {
    QWidget* widget = Reachable(control);
    if (widget == nullptr) return false;
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no changed button but reports the left button as still held, so the widget
    // treats it as a drag.
    SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

void PressReturn(QWidget* widget) {
    if (widget == nullptr) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

}  // namespace DUI::Accessibility

// Test mode; see testing.h.
#include "facette/testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include "facette/dpi_control.h"
#include "facette/focus_order.h"
#include "facette/m_combo_box.h"
#include "facette/m_control.h"
#include "facette/m_edit.h"
#include "facette/m_window.h"
#include "facette/menu_wnd.h"
#include "facette/popup_list.h"
#include "facette/skin_paint.h"

namespace DUI::Testing {
namespace {

// Any negative coordinate puts the point at the control's centre, which is what Point{-1, -1} asks
// for.
QPoint LocalPoint(MControl* control, Point local) {
    if (local.x < 0 || local.y < 0)
        return QPoint(control->GetRect().Width() / 2, control->GetRect().Height() / 2);
    return QPoint(local.x, local.y);
}

bool Reachable(MControl* control) {
    return control != nullptr && control->Widget() != nullptr && control->IsShown() && control->IsEnabled();
}

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // Sent synchronously; the global position is mapped from the widget, so handlers that read it
    // see a real screen point.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The widget a real click at `pos` would reach: the control itself or a child such as a line edit.
QWidget* Target(MControl* control, QPoint& pos) {
    // childAt finds the deepest visible child under the point; pos is rewritten in place into that
    // child's coordinates for the caller.
    QWidget* widget = control->Widget();
    if (QWidget* child = widget->childAt(pos)) {
        pos = child->mapFrom(widget, pos);
        return child;
    }
    return widget;
}

bool ClickWith(MControl* control, Point local, Qt::MouseButton button) {
    if (!Reachable(control)) return false;
    QPoint pos = LocalPoint(control, local);
    QWidget* target = Target(control, pos);
    const QPointF local_pos(pos);
    // An enter event comes first so hover state is set before the press, as with a real pointer.
    QEnterEvent enter(local_pos, local_pos, QPointF(target->mapToGlobal(pos)));
    QApplication::sendEvent(target, &enter);
    SendMouse(target, QEvent::MouseButtonPress, pos, button, button);
    SendMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    ProcessEvents();
    return true;
}

QWidget* FocusWidget(MControl* control) {
    // Edit fields and DPI stages take focus in their inner line edit, not in the control's own
    // widget.
    if (auto* edit = dynamic_cast<MEdit*>(control)) return edit->LineEdit();
    if (auto* stages = dynamic_cast<DPIControl*>(control)) return stages->LineEdit();
    return control->Widget();
}

}  // namespace

void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    // Tests never need a display: without a platform chosen, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must outlive it; hence static.
    static int argc = 1;
    static char name[] = "facette_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void ProcessEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Runs at least once, so ms 0 still drains everything pending; each pass lets processEvents
    // spend up to 5 ms.
    do {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Tests run outside an event loop, where deferred deletions would wait for ever.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
}

bool Click(MControl* control, Point local) {
    return ClickWith(control, local, Qt::LeftButton);
}

bool RightClick(MControl* control, Point local) {
    return ClickWith(control, local, Qt::RightButton);
}

bool Drag(MControl* control, Point from, Point to) {
    if (!Reachable(control)) return false;
    QWidget* widget = control->Widget();
    // Drag uses the given points in the control's widget coordinates, with no enter event and no
    // redirection to a child.
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(from.x, from.y), Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, QPoint(to.x, to.y), Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(to.x, to.y), Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    return true;
}

// Press, MoveHeld and Release each run pending events, so a test can check the state between
// steps.
bool Press(MControl* control, Point at) {
    if (!Reachable(control)) return false;
    SendMouse(control->Widget(), QEvent::MouseButtonPress, QPoint(at.x, at.y), Qt::LeftButton,
              Qt::LeftButton);
    ProcessEvents();
    return true;
}

bool MoveHeld(MControl* control, Point to) {
    if (!Reachable(control)) return false;
    SendMouse(control->Widget(), QEvent::MouseMove, QPoint(to.x, to.y), Qt::NoButton, Qt::LeftButton);
    ProcessEvents();
    return true;
}

bool Release(MControl* control, Point at) {
    if (!Reachable(control)) return false;
    SendMouse(control->Widget(), QEvent::MouseButtonRelease, QPoint(at.x, at.y), Qt::LeftButton,
              Qt::NoButton);
    ProcessEvents();
    return true;
}

bool Focus(MControl* control) {
    if (!Reachable(control)) return false;
    QWidget* widget = FocusWidget(control);
    // Tries three ways in turn, stopping once the widget has focus: activate the window, call the
    // control's OnFocus(true), then send FocusIn directly.
    widget->window()->activateWindow();
    ProcessEvents();
    if (!widget->hasFocus()) {
        control->OnFocus(true);
        ProcessEvents();
    }
    if (!widget->hasFocus()) {
        // Without an active window (some offscreen setups) deliver the focus change directly.
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(widget, &event);
    }
    return true;
}

bool Unfocus(MControl* control) {
    // Unlike Focus, this accepts a hidden or disabled control.
    if (control == nullptr || control->Widget() == nullptr) return false;
    QWidget* widget = FocusWidget(control);
    if (widget->hasFocus()) {
        widget->clearFocus();
    } else {
        // When focus was only delivered as a direct event, the widget never held it, so the
        // matching FocusOut is sent the same way.
        QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(widget, &event);
    }
    ProcessEvents();
    return true;
}

bool TypeText(MControl* control, const std::string& text) {
    if (!Focus(control)) return false;
    QWidget* widget = FocusWidget(control);
    const QString chars = QString::fromUtf8(text.c_str());
    for (const QChar c : chars) {
        // Key code 0 with the character as text; a character beyond the Basic Multilingual Plane
        // goes as two events, one per UTF-16 unit.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
    ProcessEvents();
    return true;
}

bool PressKey(MControl* control, int qt_key) {
    if (!Reachable(control)) return false;
    // The key goes to the focus widget without focusing it first.
    QWidget* widget = FocusWidget(control);
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    ProcessEvents();
    return true;
}

bool SendKey(MWindow* window, int qt_key, int modifiers) {
    if (window == nullptr || window->Widget() == nullptr) return false;
    QWidget* widget = window->Widget();
    widget->activateWindow();
    ProcessEvents();
    // An open pop-up list takes the keys, as it grabs the keyboard on a display.
    const std::vector<PopupList*> lists = PopupList::OpenLists();
    // The newest open list is the last one; with none open, the key goes to the native window, so
    // Qt routes it to the focus widget.
    QObject* target =
        lists.empty() ? static_cast<QObject*>(widget->windowHandle()) : static_cast<QObject*>(lists.back());
    // A window never shown may have no native window yet; then nothing is sent.
    if (target == nullptr) return false;
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QKeyEvent press(QEvent::KeyPress, qt_key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, mods);
    QApplication::sendEvent(target, &release);
    ProcessEvents();
    return true;
}

MControl* FocusedControl(MWindow* window) {
    // Qualified, because inside Testing the plain name finds this overload, which takes a window,
    // not a widget.
    return window != nullptr && window->Widget() != nullptr ? DUI::FocusedControl(window->Widget()) : nullptr;
}

bool ChooseComboItem(MComboBox* combo, int index) {
    // The combo opens its list on a click at its centre; the list it opens is the newest one.
    if (!Click(combo)) return false;
    const auto lists = PopupList::OpenLists();
    if (lists.empty() || index < 0 || index >= lists.back()->ItemCount()) return false;
    PopupList* list = lists.back();
    const QPoint pos = list->ItemRect(index).center();
    SendMouse(list, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    SendMouse(list, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    return true;
}

bool ChooseMenuCommand(int command) {
    // The list only knows positions; the menu's commands are in the order they were added, so find
    // the position by text through the open menu's choose callback.
    for (PopupList* list : PopupList::OpenLists()) {
        if (list->windowTitle() != "Menu Window") continue;
        // Only lists titled as menus are searched; each menu stores its commands in item order as
        // a property, so the command's position there is its row.
        const int index = list->property("facette_commands").toList().indexOf(command);
        // The first menu found decides: when it lacks the command, the result is false without
        // trying later lists.
        if (index < 0) return false;
        const QPoint pos = list->ItemRect(index).center();
        SendMouse(list, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        SendMouse(list, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
        return true;
    }
    return false;
}

void DismissPopups() {
    PopupList::CloseAll();
    ProcessEvents();
}

void RequestClose(MWindow* window) {
    if (window == nullptr || window->Widget() == nullptr) return;
    // close() sends a close event, so the window's own close handling runs as for a window-manager
    // request.
    window->Widget()->close();
    ProcessEvents();
}

std::string ShownText(MControl* control) {
    // Only MControlFont controls have a title here; any other control gives an empty string.
    if (auto* text = dynamic_cast<MControlFont*>(control)) return text->GetTitle();
    return std::string();
}

bool Grab(MWindow* window, const std::string& png_path) {
    if (window == nullptr || window->Widget() == nullptr) return false;
    // grab() paints the widget into a pixmap now; the file is PNG whatever its extension, and a
    // failed save returns false.
    return window->Widget()->grab().save(paint::Q(png_path), "PNG");
}

}  // namespace DUI::Testing

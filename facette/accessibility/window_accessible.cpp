/*
 * Accessible interface of a skinned window that exposes the window's top controls, followed by its
 * open pop-ups, as one child list. When the window has an opener, it reports itself as a child of
 * that opener. childCount, child and indexOfChild each rebuild the same two lists, TopControls
 * then Popups, on every call. Indices below the number of top controls are controls, and the rest
 * are pop-ups offset by that number.
 */
#include "facette/accessibility/window_accessible.h"

#include "facette/accessibility/popup_opener.h"
#include "facette/m_dialog.h"
#include "facette/window_widget.h"

namespace DUI::Accessibility {

WindowAccessible::WindowAccessible(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

QAccessibleInterface* WindowAccessible::parent() const {
    if (QWidget* opener = OpenerOf(widget())) return QAccessible::queryAccessibleInterface(opener);
    return QAccessibleWidget::parent();
}

// Empty when the host's window is not an MDialog. Controls that belong to an area are left out, as
// are invisible ones and any without a widget.
std::vector<MControl*> WindowAccessible::TopControls() const {
    std::vector<MControl*> top;
    auto* host = static_cast<WindowWidget*>(widget());
    const auto* dialog = host != nullptr ? dynamic_cast<const MDialog*>(host->window()) : nullptr;
    if (dialog == nullptr) return top;
    for (const auto& control : dialog->GetControls())
        if (control->GetArea() == nullptr && control->IsVisible() && control->Widget() != nullptr)
            top.push_back(control.get());
    return top;
}

std::vector<QWidget*> WindowAccessible::Popups() const {
    return OpenPopupsOf(widget());
}

int WindowAccessible::childCount() const {
    return static_cast<int>(TopControls().size() + Popups().size());
}

// Example: with 3 top controls and 2 pop-ups, index 4 becomes 1 after subtracting 3 and gives the
// second pop-up. Index 5 or more gives null.
QAccessibleInterface* WindowAccessible::child(int index) const {
    if (index < 0) return nullptr;
    const std::vector<MControl*> top = TopControls();
    if (index < static_cast<int>(top.size()))
        return QAccessible::queryAccessibleInterface(top[static_cast<std::size_t>(index)]->Widget());
    index -= static_cast<int>(top.size());
    const std::vector<QWidget*> popups = Popups();
    if (index < static_cast<int>(popups.size()))
        return QAccessible::queryAccessibleInterface(popups[static_cast<std::size_t>(index)]);
    return nullptr;
}

// Matched by comparing the interface's object with each widget. A pop-up's result is offset by the
// number of top controls, mirroring child.
int WindowAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    if (wanted == nullptr) return -1;
    const std::vector<MControl*> top = TopControls();
    for (std::size_t i = 0; i < top.size(); ++i)
        if (wanted->object() == top[i]->Widget()) return static_cast<int>(i);
    const std::vector<QWidget*> popups = Popups();
    for (std::size_t i = 0; i < popups.size(); ++i)
        if (wanted->object() == popups[i]) return static_cast<int>(top.size() + i);
    return -1;
}

QAccessible::Role WindowAccessible::role() const {
    // A window opened over another (message box, editor, tip, the profile list) is that window's
    // dialog.
    return widget()->parentWidget() != nullptr ? QAccessible::Dialog : QAccessible::Window;
}

}  // namespace DUI::Accessibility

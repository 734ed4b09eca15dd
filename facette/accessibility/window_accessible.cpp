#include "facette/accessibility/window_accessible.h"

#include "facette/m_dialog.h"
#include "facette/window_widget.h"

namespace DUI::Accessibility {

WindowAccessible::WindowAccessible(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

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

int WindowAccessible::childCount() const {
    return static_cast<int>(TopControls().size());
}

QAccessibleInterface* WindowAccessible::child(int index) const {
    const std::vector<MControl*> top = TopControls();
    if (index < 0 || index >= static_cast<int>(top.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(top[static_cast<std::size_t>(index)]->Widget());
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    const std::vector<MControl*> top = TopControls();
    for (std::size_t i = 0; i < top.size(); ++i)
        if (wanted != nullptr && wanted->object() == top[i]->Widget()) return static_cast<int>(i);
    return -1;
}

QAccessible::Role WindowAccessible::role() const {
    // A window opened over another (message box, editor, tip) is that window's dialog.
    return widget()->parentWidget() != nullptr ? QAccessible::Dialog : QAccessible::Window;
}

}  // namespace DUI::Accessibility

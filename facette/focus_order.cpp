// The keyboard order of a window; see focus_order.h.
#include "facette/focus_order.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "facette/control_widget.h"
#include "facette/m_control.h"

namespace DUI {
namespace {

// Controls whose tops differ by less than this stand on one line of reading.
constexpr int kSameLine = 8;

bool ReadsBefore(const QPoint& a, const QPoint& b) {
    if (std::abs(a.y() - b.y()) >= kSameLine) return a.y() < b.y();
    return a.x() < b.x();
}

ControlWidget* OwningControlWidget(QWidget* widget, const QWidget* window) {
    for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<ControlWidget*>(w)) return control;
    }
    return nullptr;
}

}  // namespace

std::vector<MControl*> FocusChain(QWidget* window) {
    struct Stop {
        QPoint at;
        MControl* control;
    };
    std::vector<Stop> stops;
    // ControlWidget has no meta-object of its own, so the children are told apart by their type.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<ControlWidget*>(child);
        if (widget == nullptr) continue;
        MControl* control = widget->control();
        if (control == nullptr || !control->TakesFocus() || !widget->isVisibleTo(window) ||
            !widget->isEnabled())
            continue;
        stops.push_back(Stop{widget->mapTo(window, QPoint(0, 0)), control});
    }
    // Stable: controls at one place keep the order in which they were made.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return ReadsBefore(a.at, b.at); });
    std::vector<MControl*> chain;
    chain.reserve(stops.size());
    for (const Stop& stop : stops) chain.push_back(stop.control);
    return chain;
}

MControl* FocusedControl(QWidget* window) {
    ControlWidget* widget = OwningControlWidget(QApplication::focusWidget(), window);
    return widget != nullptr ? widget->control() : nullptr;
}

bool MoveFocus(QWidget* window, bool forward) {
    const std::vector<MControl*> chain = FocusChain(window);
    if (chain.empty()) return false;
    const auto current = std::find(chain.begin(), chain.end(), FocusedControl(window));
    std::ptrdiff_t index = 0;
    const auto count = static_cast<std::ptrdiff_t>(chain.size());
    if (current == chain.end()) {
        index = forward ? 0 : count - 1;
    } else {
        index = ((current - chain.begin()) + (forward ? 1 : -1) + count) % count;
    }
    QWidget* target = chain[size_t(index)]->Widget();
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace DUI

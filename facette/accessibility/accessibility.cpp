#include "facette/accessibility/accessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTimer>

#include "facette/accessibility/control_accessible.h"
#include "facette/accessibility/control_items.h"
#include "facette/accessibility/control_traits.h"
#include "facette/accessibility/popup_accessible.h"
#include "facette/accessibility/window_accessible.h"
#include "facette/control_widget.h"
#include "facette/m_dialog.h"
#include "facette/popup_list.h"
#include "facette/window_widget.h"

namespace DUI::Accessibility {
namespace {

// The process's name source, like the library's other process-wide settings (Manager).
NameSource& Source() {
    static NameSource source;
    return source;
}

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int SelectedItem(const MControl& control) {
    const ItemKind* items = ItemKindOf(control);
    return items != nullptr ? items->Selected(control) : -1;
}

// An edit line inside a control (edit field, DPI stage, macro row editor) is named after what it
// edits: the control, or the item chosen in it.
std::string InnerEditName(const MControl& control) {
    const ItemKind* items = ItemKindOf(control);
    const int selected = SelectedItem(control);
    if (items != nullptr && selected >= 0 && selected < items->Count(control))
        return items->Name(control, selected);
    return NameOf(control);
}

void NameInnerEdits(const MControl& control) {
    QWidget* host = control.Widget();
    if (host == nullptr) return;
    const QString name = Q(InnerEditName(control));
    for (QLineEdit* edit : host->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (edit->accessibleName() != name) edit->setAccessibleName(name);
}

QAccessibleInterface* Factory(const QString& /*class_name*/, QObject* object) {
    if (auto* control = dynamic_cast<ControlWidget*>(object)) return new ControlAccessible(control);
    if (auto* window = dynamic_cast<WindowWidget*>(object)) return new WindowAccessible(window);
    if (auto* popup = dynamic_cast<PopupList*>(object)) return new PopupAccessible(popup);
    // Qt's own line edit interface serves the edit lines; they only need their name. Naming one
    // sends an event that asks for its interface again, so the name follows once this returns.
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        if (auto* host = dynamic_cast<ControlWidget*>(edit->parentWidget()))
            QTimer::singleShot(0, edit, [host] {
                if (host->control() != nullptr) NameInnerEdits(*host->control());
            });
    return nullptr;
}

}  // namespace

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&Factory);
}

void SetNameSource(NameSource source) {
    Source() = std::move(source);
}

std::string SourceName(const std::string& key) {
    if (!Source() || key.empty()) return {};
    return Source()(key);
}

void ControlChanged(MControl& control) {
    QWidget* widget = control.Widget();
    if (widget == nullptr) return;
    // Edit lines keep their names current even before a reader listens: it may ask them first.
    if (widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
        NameInnerEdits(control);
    if (!QAccessible::isActive()) return;
    auto* iface = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(widget));
    if (iface == nullptr) return;
    const auto checked = CheckedOf(control);
    const ControlAccessible::Snapshot now{NameOf(control), ValueTextOf(control), checked ? int(*checked) : -1,
                                          SelectedItem(control)};
    ControlAccessible::Snapshot& told = iface->last_told();
    if (now == told) return;
    if (now.name != told.name) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (now.value != told.value) {
        QAccessibleValueChangeEvent event(widget, Q(now.value));
        QAccessible::updateAccessibility(&event);
    }
    if (now.checked != told.checked) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
    if (now.selected != told.selected && now.selected >= 0 && now.selected < iface->childCount()) {
        QAccessibleEvent event(iface->child(now.selected), QAccessible::Selection);
        QAccessible::updateAccessibility(&event);
    }
    told = now;
}

void NamesChanged(MWindow& window) {
    auto* dialog = dynamic_cast<MDialog*>(&window);
    if (dialog == nullptr) return;
    for (const auto& control : dialog->GetControls()) ControlChanged(*control);
}

}  // namespace DUI::Accessibility

/*
 * Exposes one item of a list-like control as a leaf child of its ControlAccessible. It stores only
 * the owner and an index, and reads name, rect, state and value from the owner's ItemKind and
 * control on every call. Each method first checks isValid, which fails once the owner is invalid,
 * has no items, or its count has dropped to the index or below; the item then answers with empty
 * values or an invalid state. Pressing activates the item through the ItemKind, and controls with
 * an item menu add a show-menu action routed to AskItemMenu.
 */
#include "facette/accessibility/item_accessible.h"

#include <QWidget>

#include "facette/accessibility/control_accessible.h"
#include "facette/accessibility/control_items.h"
#include "facette/accessibility/control_traits.h"
#include "facette/m_control.h"

namespace DUI::Accessibility {
namespace {

// Passes the length explicitly, so the whole UTF-8 byte string is converted.
QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool ItemAccessible::isValid() const {
    if (!owner_->isValid() || owner_->items() == nullptr) return false;
    // Compared against the live count on each call, so an item removed after this interface was
    // made turns invalid.
    return index_ < owner_->items()->Count(*owner_->control());
}

QWindow* ItemAccessible::window() const {
    return owner_->window();
}

QAccessibleInterface* ItemAccessible::parent() const {
    return owner_;
}

QString ItemAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return {};
    const ItemKind& kind = *owner_->items();
    const MControl& control = *owner_->control();
    switch (t) {
        case QAccessible::Name:
            return Q(kind.Name(control, index_));
        case QAccessible::Description:
            return Q(kind.Description(control, index_));
        case QAccessible::Value:
            return kind.HasValue() ? QString::number(kind.Value(control, index_)) : QString();
        default:
            return {};
    }
}

QRect ItemAccessible::rect() const {
    if (!isValid()) return {};
    // ItemRect is in the control's widget coordinates; it is mapped to screen coordinates through
    // the host widget.
    const Rect r = owner_->items()->ItemRect(*owner_->control(), index_);
    QWidget* host = owner_->control()->Widget();
    // A zero-sized item or a control with no widget yields an empty rect.
    if (r.Width() <= 0 || r.Height() <= 0 || host == nullptr) return {};
    return QRect(host->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
}

QAccessible::Role ItemAccessible::role() const {
    // An invalid item still reports ListItem rather than the kind's role.
    return isValid() ? owner_->items()->Role() : QAccessible::ListItem;
}

QAccessible::State ItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const ItemKind& kind = *owner_->items();
    const MControl& control = *owner_->control();
    const QAccessible::State list = owner_->state();
    // Only one index is selected at a time, so at most one sibling reports selected.
    const bool selected = kind.Selected(control) == index_;
    s.selectable = true;
    s.selected = selected;
    s.focusable = true;
    // Radio and tab items also report checked, equal to selected.
    if (kind.Role() == QAccessible::RadioButton || kind.Role() == QAccessible::PageTab) {
        s.checkable = true;
        s.checked = selected;
    }
    // Disabled and invisible states follow the list's own state; an item can also be hidden by its
    // kind.
    s.disabled = list.disabled;
    s.invisible = list.invisible || kind.Hidden(control, index_);
    const Rect r = kind.ItemRect(control, index_);
    s.offscreen = r.Width() <= 0 || r.Height() <= 0;
    return s;
}

void* ItemAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    // The value interface is offered only when the kind carries values; the action interface
    // always is.
    if (t == QAccessible::ValueInterface && isValid() && owner_->items()->HasValue())
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

QStringList ItemAccessible::actionNames() const {
    if (!isValid()) return {};
    QStringList names{pressAction()};
    if (HasItemMenu(*owner_->control())) names << showMenuAction();
    return names;
}

void ItemAccessible::doAction(const QString& action) {
    if (!isValid()) return;
    if (action == pressAction()) {
        owner_->items()->Activate(*owner_->control(), index_);
    } else if (action == showMenuAction() && HasItemMenu(*owner_->control())) {
        AskItemMenu(*owner_->control(), index_);
    }
}

QStringList ItemAccessible::keyBindingsForAction(const QString& action) const {
    // The item's menu is asked for with the menu key once its list has the focus on it.
    if (isValid() && action == showMenuAction() && HasItemMenu(*owner_->control()))
        return {QStringLiteral("Menu"), QStringLiteral("Shift+F10")};
    return {};
}

QString ItemAccessible::localizedActionName(const QString& action) const {
    if (isValid() && action == showMenuAction()) {
        // Falls back to Qt's standard name when ItemMenuName is empty.
        const std::string name = ItemMenuName(*owner_->control());
        if (!name.empty()) return Q(name);
    }
    return QAccessibleActionInterface::localizedActionName(action);
}

QString ItemAccessible::localizedActionDescription(const QString& action) const {
    if (isValid() && action == showMenuAction()) {
        const std::string name = ItemMenuName(*owner_->control());
        if (!name.empty()) return Q(name);
    }
    return QAccessibleActionInterface::localizedActionDescription(action);
}

QVariant ItemAccessible::currentValue() const {
    if (!isValid() || !owner_->items()->HasValue()) return {};
    return owner_->items()->Value(*owner_->control(), index_);
}

void ItemAccessible::setCurrentValue(const QVariant& value) {
    // Converted with toInt, so a non-numeric value arrives as 0.
    if (isValid() && owner_->items()->HasValue())
        owner_->items()->SetValue(*owner_->control(), index_, value.toInt());
}

QVariant ItemAccessible::maximumValue() const {
    return isValid() ? QVariant(owner_->items()->Maximum()) : QVariant();
}

QVariant ItemAccessible::minimumValue() const {
    return isValid() ? QVariant(owner_->items()->Minimum()) : QVariant();
}

}  // namespace DUI::Accessibility

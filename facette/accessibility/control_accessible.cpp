/*
 * Gives each control's widget its screen-reader interface. Name, description, value text, role and
 * state come from the control-trait helpers. The child list is rebuilt on every call from four
 * parts in a fixed order: items, visible member controls, inner plain Qt widgets, then open
 * pop-ups; childCount, child and indexOfChild must all follow that same order. Item interfaces are
 * created lazily and registered with Qt, and their ids are kept so the destructor can release
 * them. Actions and value writes go through ClickAt and SetNumber, and every method answers empty
 * or invalid once control() is null.
 */
#include "facette/accessibility/control_accessible.h"

#include <QLineEdit>

#include "facette/accessibility/control_items.h"
#include "facette/accessibility/control_traits.h"
#include "facette/accessibility/item_accessible.h"
#include "facette/accessibility/popup_opener.h"
#include "facette/accessibility/synthetic_input.h"
#include "facette/control_widget.h"
#include "facette/m_control.h"

namespace DUI::Accessibility {
namespace {

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A click on a control lands in its middle, or near the right end for controls with a label at
// their left (the face, or a combo box's arrow, lies there).
Point PressPoint(const MControl& control) {
    const Rect& r = control.GetRect();
    const QAccessible::Role role = RoleOf(control);
    // Example: a 100×20 button or combo box is pressed at (97, 10), three pixels inside its right
    // edge; a 100×20 slider is pressed at its middle, (50, 10).
    if (role == QAccessible::ComboBox || role == QAccessible::Button)
        return Point{r.Width() - 3, r.Height() / 2};
    return Point{r.Width() / 2, r.Height() / 2};
}

}  // namespace

// QAccessible::Client is only the base role given to Qt; role() replaces it with the control's own
// role.
ControlAccessible::ControlAccessible(ControlWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Client) {}

ControlAccessible::~ControlAccessible() {
    // Item() registered these interfaces with Qt, so they are deleted here by id. Slots that were
    // grown but never filled hold 0 and are skipped.
    for (QAccessible::Id id : item_ids_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

MControl* ControlAccessible::control() const {
    // The factory builds this interface only for a ControlWidget, so the static_cast holds; the
    // widget's control() may already be null.
    auto* host = static_cast<ControlWidget*>(widget());
    return host != nullptr ? host->control() : nullptr;
}

const ItemKind* ControlAccessible::items() const {
    MControl* c = control();
    return c != nullptr ? ItemKindOf(*c) : nullptr;
}

bool ControlAccessible::isValid() const {
    // An interface whose control is gone counts as invalid even while its widget still exists.
    return QAccessibleWidget::isValid() && control() != nullptr;
}

QAccessibleInterface* ControlAccessible::parent() const {
    MControl* c = control();
    // A control placed in an area reports that area's widget as its parent, so the tree follows
    // the skin's areas; without an area it falls back to the Qt widget parent.
    if (c != nullptr && c->GetArea() != nullptr && c->GetArea()->Widget() != nullptr)
        return QAccessible::queryAccessibleInterface(c->GetArea()->Widget());
    return QAccessibleWidget::parent();
}

std::vector<MControl*> ControlAccessible::VisibleMembers() const {
    std::vector<MControl*> members;
    // Hidden members and members without a widget are left out, so later child indices shift as
    // members show or hide.
    if (MControl* c = control())
        for (MControl* member : c->GetMembers())
            if (member->IsVisible() && member->Widget() != nullptr) members.push_back(member);
    return members;
}

std::vector<QWidget*> ControlAccessible::InnerWidgets() const {
    std::vector<QWidget*> inner;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Child ControlWidgets are excluded because they are reached as members, and separate
        // windows are excluded; open pop-ups are added later through OpenPopupsOf.
        if (child != nullptr && dynamic_cast<ControlWidget*>(child) == nullptr && !child->isHidden() &&
            !child->isWindow())
            inner.push_back(child);
    }
    return inner;
}

int ControlAccessible::ItemCount() const {
    const ItemKind* kind = items();
    // A non-null kind implies control() is non-null, so the dereference holds.
    return kind != nullptr ? kind->Count(*control()) : 0;
}

QAccessibleInterface* ControlAccessible::Item(int index) const {
    // The id vector grows on demand with 0 slots: asking for index 4 on an empty vector makes five
    // slots, and only the fifth gets an interface. It is mutable because child() is const.
    if (index >= static_cast<int>(item_ids_.size())) item_ids_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = item_ids_[static_cast<std::size_t>(index)];
    // Registering once per index means later calls return the same interface pointer, which
    // indexOfChild relies on when it compares pointers.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new ItemAccessible(const_cast<ControlAccessible*>(this), index));
    return QAccessible::accessibleInterface(id);
}

int ControlAccessible::childCount() const {
    if (control() == nullptr) return 0;
    // Each part is counted afresh on every call.
    return ItemCount() +
           static_cast<int>(VisibleMembers().size() + InnerWidgets().size() + OpenPopupsOf(widget()).size());
}

QAccessibleInterface* ControlAccessible::child(int index) const {
    if (index < 0 || control() == nullptr) return nullptr;
    // Example: with 3 items, 2 visible members, 1 inner widget and 1 open pop-up, indices 0–2 are
    // items, 3–4 members, 5 the inner widget, 6 the pop-up, and 7 or more give null.
    const int items = ItemCount();
    if (index < items) return Item(index);
    index -= items;
    const std::vector<MControl*> members = VisibleMembers();
    if (index < static_cast<int>(members.size()))
        return QAccessible::queryAccessibleInterface(members[static_cast<std::size_t>(index)]->Widget());
    index -= static_cast<int>(members.size());
    const std::vector<QWidget*> inner = InnerWidgets();
    if (index < static_cast<int>(inner.size()))
        return QAccessible::queryAccessibleInterface(inner[static_cast<std::size_t>(index)]);
    index -= static_cast<int>(inner.size());
    const std::vector<QWidget*> popups = OpenPopupsOf(widget());
    if (index < static_cast<int>(popups.size()))
        return QAccessible::queryAccessibleInterface(popups[static_cast<std::size_t>(index)]);
    return nullptr;
}

int ControlAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    if (wanted == nullptr) return -1;
    const int count = childCount();
    // Linear search comparing pointers with each child(i); this matches because items come from
    // their registered ids and widgets from Qt's cached interfaces.
    for (int i = 0; i < count; ++i)
        if (child(i) == wanted) return i;
    return -1;
}

QAccessibleInterface* ControlAccessible::focusChild() const {
    // Only inner Qt widgets are reported as the focused child; items and members never are.
    for (QWidget* inner : InnerWidgets())
        if (inner->hasFocus()) return QAccessible::queryAccessibleInterface(inner);
    return nullptr;
}

QString ControlAccessible::text(QAccessible::Text t) const {
    const MControl* c = control();
    if (c == nullptr) return {};
    switch (t) {
        case QAccessible::Name:
            return Q(NameOf(*c));
        case QAccessible::Description:
            return Q(DescriptionOf(*c));
        case QAccessible::Value:
            return Q(ValueTextOf(*c));
        default:
            // Other text kinds keep Qt's widget answers.
            return QAccessibleWidget::text(t);
    }
}

QAccessible::Role ControlAccessible::role() const {
    const MControl* c = control();
    return c != nullptr ? RoleOf(*c) : QAccessible::NoRole;
}

QAccessible::State ControlAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const MControl* c = control();
    if (c == nullptr) {
        s.invalid = true;
        return s;
    }
    // Invisible when either the control says it is not shown or its Qt widget is not visible.
    s.invisible = !c->IsShown() || !widget()->isVisible();
    s.disabled = !c->IsEnabled();
    const QAccessible::Role r = RoleOf(*c);
    if (IsOperableRole(r)) s.focusable = true;
    // A combo box drops a list; any control with a pop-up of its own open reads as expanded.
    if (r == QAccessible::ComboBox) s.expandable = true;
    if (!OpenPopupsOf(widget()).empty()) s.expandable = s.expanded = true;
    if (const auto checked = CheckedOf(*c)) {
        s.checkable = true;
        s.checked = *checked;
    }
    // For an edit control, readOnly follows the inner line edit's own read-only flag.
    if (r == QAccessible::EditableText)
        for (QWidget* inner : InnerWidgets())
            if (auto* edit = qobject_cast<QLineEdit*>(inner)) s.readOnly = edit->isReadOnly();
    return s;
}

void* ControlAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    // The value interface is offered only to controls that carry a number, so readers see no value
    // range on other controls; the action interface is offered to all.
    if (t == QAccessible::ValueInterface) {
        MControl* c = control();
        return c != nullptr && NumberOf(*c) ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }
    return QAccessibleWidget::interface_cast(t);
}

QStringList ControlAccessible::actionNames() const {
    const MControl* c = control();
    if (c == nullptr) return {};
    QStringList names;
    // The role decides the actions: press for buttons, links, radio buttons and combo boxes, press
    // and toggle for check boxes, increase and decrease for sliders; every operable role also gets
    // set-focus.
    switch (RoleOf(*c)) {
        case QAccessible::Button:
        case QAccessible::Link:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
            names << pressAction();
            break;
        case QAccessible::CheckBox:
            names << pressAction() << toggleAction();
            break;
        case QAccessible::Slider:
            names << increaseAction() << decreaseAction();
            break;
        default:
            break;
    }
    if (IsOperableRole(RoleOf(*c))) names << setFocusAction();
    return names;
}

void ControlAccessible::doAction(const QString& action) {
    MControl* c = control();
    // Only actions listed for this control's role are carried out, so an unknown or unlisted name
    // does nothing.
    if (c == nullptr || !actionNames().contains(action)) return;
    if (action == pressAction() || action == toggleAction()) {
        // Press and toggle are both one click at PressPoint, so the control runs its own click
        // handling.
        ClickAt(*c, PressPoint(*c));
    } else if (action == increaseAction() || action == decreaseAction()) {
        // Steps by 1 to match minimumStepSize: a current value of 5 becomes 6 or 4.
        if (const auto number = NumberOf(*c))
            SetNumber(*c, number->current + (action == increaseAction() ? 1 : -1));
    } else if (action == setFocusAction()) {
        c->OnFocus(true);
    }
}

QVariant ControlAccessible::currentValue() const {
    const MControl* c = control();
    const auto number = c != nullptr ? NumberOf(*c) : std::nullopt;
    return number ? QVariant(number->current) : QVariant();
}

void ControlAccessible::setCurrentValue(const QVariant& value) {
    MControl* c = control();
    const auto number = c != nullptr ? NumberOf(*c) : std::nullopt;
    // Only numbers marked settable accept writes; the QVariant is read with toInt, which gives 0
    // for a value that does not convert.
    if (number && number->settable) SetNumber(*c, value.toInt());
}

QVariant ControlAccessible::maximumValue() const {
    const MControl* c = control();
    const auto number = c != nullptr ? NumberOf(*c) : std::nullopt;
    return number ? QVariant(number->maximum) : QVariant();
}

QVariant ControlAccessible::minimumValue() const {
    const MControl* c = control();
    const auto number = c != nullptr ? NumberOf(*c) : std::nullopt;
    return number ? QVariant(number->minimum) : QVariant();
}

QVariant ControlAccessible::minimumStepSize() const {
    // Whole units, the same step of 1 that the increase and decrease actions use.
    return 1;
}

}  // namespace DUI::Accessibility

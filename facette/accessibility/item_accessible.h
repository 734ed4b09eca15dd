// ItemAccessible: one item of a list-like control (a tab, a list row, a combo box entry, a DPI
// stage) as a child interface of its control's ControlAccessible, which owns it. Window thread only.
#pragma once

#include <QAccessible>

namespace DUI::Accessibility {

class ControlAccessible;

// Each getter reads from owner_ and index_ as they are at the moment of the call.
class ItemAccessible final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleValueInterface {
  public:
    // The index is stored unchecked; isValid bounds it on each call.
    ItemAccessible(ControlAccessible* owner, int index) : owner_(owner), index_(index) {}
    int index() const { return index_; }

    bool isValid() const override;
    // An item has no QObject of its own; Qt keeps it by its registered interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    // The item is a leaf: it has no focus child, no children and no hit-testing.
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    // Item texts come from the ItemKind and cannot be set through this interface.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;
    QString localizedActionName(const QString& action) const override;
    QString localizedActionDescription(const QString& action) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    // Values move in whole steps, matching the integer conversion in setCurrentValue.
    QVariant minimumStepSize() const override { return 1; }

  private:
    // Not owned; every method except the trivial leaf ones dereferences it, so the owner must
    // outlive the item.
    ControlAccessible* owner_;
    // Fixed at construction; an item never moves to another index.
    int index_;
};

}  // namespace DUI::Accessibility

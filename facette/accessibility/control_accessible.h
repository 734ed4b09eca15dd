// ControlAccessible: the interface of one control's widget. Its children are the control's items
// (ItemAccessible), then the visible controls of its area, then inner Qt widgets (an edit field's
// line), then the pop-ups it opened (a combo box's list). Window thread only; made by the factory
// in accessibility.cpp.
#pragma once

#include <QAccessibleWidget>
#include <string>
#include <vector>

namespace DUI {

class MControl;
class ControlWidget;

namespace Accessibility {

class ItemKind;

class ControlAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ControlAccessible(ControlWidget* widget);
    ~ControlAccessible() override;

    // Null once the control is gone.
    MControl* control() const;
    const ItemKind* items() const;

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // What screen readers were last told, to send only real changes (accessibility.cpp).
    struct Snapshot {
        std::string name;
        std::string value;
        int checked = -1;
        int selected = -1;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot& last_told() { return last_told_; }

  private:
    std::vector<MControl*> VisibleMembers() const;
    std::vector<QWidget*> InnerWidgets() const;
    int ItemCount() const;
    QAccessibleInterface* Item(int index) const;

    mutable std::vector<QAccessible::Id> item_ids_;
    Snapshot last_told_;
};

}  // namespace Accessibility
}  // namespace DUI

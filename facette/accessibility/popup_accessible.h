// PopupAccessible: an open pop-up list (a combo box's list or a pop-up menu) with one child per
// entry; pressing an entry chooses it as a click on it does. It is the child of what opened it
// (popup_opener.h). Window thread only.
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace DUI {

class PopupList;

namespace Accessibility {

class PopupAccessible final : public QAccessibleWidget {
  public:
    explicit PopupAccessible(PopupList* list);
    ~PopupAccessible() override;
    PopupList* list() const;
    bool IsMenu() const;

    QAccessible::Role role() const override;
    QAccessibleInterface* parent() const override;
    // A combo box's list is named after its combo box; a menu by its own name only (its title is
    // the program's internal one).
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

  private:
    mutable std::vector<QAccessible::Id> entry_ids_;
};

}  // namespace Accessibility
}  // namespace DUI

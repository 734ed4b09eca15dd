// WindowAccessible: a skinned window. Its children are the visible controls that lie in no area
// (each area lists its own members), so the tree follows the window's panels, then the pop-ups
// opened over it without a control of their own (menus). A window that is itself a pop-up (the
// profile list) is the child of what opened it. Window thread only.
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace DUI {

class MControl;
class WindowWidget;

namespace Accessibility {

class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(WindowWidget* widget);
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The name is the window's accessible name when it has one, else its title (Qt's rule).
    QAccessible::Role role() const override;

  private:
    std::vector<MControl*> TopControls() const;
    std::vector<QWidget*> Popups() const;
};

}  // namespace Accessibility
}  // namespace DUI

// Pop-up windows in the tree screen readers walk. Qt leaves windows of type Qt::Popup out of the
// application's children, so an open pop-up is shown as the last child of the widget that opened
// it: a combo box's list under the combo box, the profile list under its button, a menu under
// its window. Window thread only.
#pragma once

#include <vector>

class QWidget;

namespace DUI::Accessibility {

// Links `popup` to the widget that opens it; call before it shows. A pop-up without a link
// belongs to its parent widget, if it has one.
void SetOpener(QWidget* popup, QWidget* opener);
// The widget `popup` belongs to, or null (not a pop-up, or an orphan).
QWidget* OpenerOf(const QWidget* popup);
// The shown pop-ups that belong to `opener`, in a fixed order while they stay open.
std::vector<QWidget*> OpenPopupsOf(const QWidget* opener);

}  // namespace DUI::Accessibility

#include "facette/accessibility/popup_opener.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace DUI::Accessibility {
namespace {

constexpr char kOpenerProperty[] = "facette_opener";

// Readers that keep a copy of the tree learn of the new child when the pop-up shows; Qt reports
// a window's creation to the application, which does not list pop-ups.
class ShowAnnouncer final : public QObject {
  public:
    explicit ShowAnnouncer(QObject* popup) : QObject(popup) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && QAccessible::isActive()) {
            QAccessibleEvent created(watched, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
        return false;
    }
};

bool IsPopup(const QWidget* widget) {
    return widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Popup;
}

}  // namespace

void SetOpener(QWidget* popup, QWidget* opener) {
    if (popup == nullptr) return;
    const bool first = !popup->property(kOpenerProperty).isValid();
    popup->setProperty(kOpenerProperty, QVariant::fromValue(QPointer<QWidget>(opener)));
    if (first) popup->installEventFilter(new ShowAnnouncer(popup));
}

QWidget* OpenerOf(const QWidget* popup) {
    if (!IsPopup(popup)) return nullptr;
    const QVariant link = popup->property(kOpenerProperty);
    if (link.isValid()) return link.value<QPointer<QWidget>>().data();
    return popup->parentWidget();
}

std::vector<QWidget*> OpenPopupsOf(const QWidget* opener) {
    std::vector<QWidget*> popups;
    if (opener == nullptr) return popups;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (IsPopup(top) && top->isVisible() && OpenerOf(top) == opener) popups.push_back(top);
    // The application's list has no order of its own; the address gives one that holds while
    // the pop-ups stay open.
    std::sort(popups.begin(), popups.end());
    return popups;
}

}  // namespace DUI::Accessibility

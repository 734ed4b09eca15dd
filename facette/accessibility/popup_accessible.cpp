/*
 * Exposes an open PopupList as a pop-up menu or a list, with its entries as leaf children. Entry
 * interfaces are made lazily by child() and registered with QAccessible. Their ids are kept in
 * entry_ids_, so repeated requests return the same interface, and the destructor deletes the ones
 * made. Entries store only the popup and an index and read text, rect and current index from the
 * list on each call. Menu or list is decided by the window title; parent and name come from the
 * widget found by OpenerOf.
 */
#include "facette/accessibility/popup_accessible.h"

#include "facette/accessibility/popup_opener.h"
#include "facette/popup_list.h"

namespace DUI::Accessibility {
namespace {

// The menus' window title (menu_wnd.cpp); combo box lists have another.
constexpr char kMenuTitle[] = "Menu Window";

// One entry of the pop-up: a menu item in menus, a list item otherwise. Press chooses it.
class EntryAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    EntryAccessible(PopupAccessible* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const override {
        // Bounded by the live item count, so entries beyond a shrunken list turn invalid.
        return owner_->isValid() && owner_->list() != nullptr && index_ < owner_->list()->ItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return owner_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        // Only the Name text is given; the entry's text is read from the list's items.
        return owner_->list()->Items()[static_cast<std::size_t>(index_)].text;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = owner_->list()->ItemRect(index_);
        if (local.isEmpty()) return {};
        // The local item rect is mapped to the screen through the list widget.
        return QRect(owner_->list()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return owner_->IsMenu() ? QAccessible::MenuItem : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invalid = !isValid();
        s.focusable = true;
        // Menu entries are not selectable; list entries report selected when they are the list's
        // current index.
        s.selectable = !owner_->IsMenu();
        s.selected = s.selectable && isValid() && index_ == owner_->list()->CurrentIndex();
        if (isValid()) s.offscreen = owner_->list()->ItemRect(index_).isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Choose is called as a click would; other action names are ignored.
        if (isValid() && action == pressAction()) owner_->list()->Choose(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    PopupAccessible* owner_;
    int index_;
};

}  // namespace

PopupAccessible::PopupAccessible(PopupList* list) : QAccessibleWidget(list, QAccessible::PopupMenu) {}

// An id of 0 marks an entry that was never created, so only registered interfaces are deleted.
PopupAccessible::~PopupAccessible() {
    for (QAccessible::Id id : entry_ids_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

PopupList* PopupAccessible::list() const {
    return static_cast<PopupList*>(widget());
}

bool PopupAccessible::IsMenu() const {
    // Menus are told apart from combo box lists only by the window title.
    return list() != nullptr && list()->windowTitle() == QLatin1String(kMenuTitle);
}

QAccessible::Role PopupAccessible::role() const {
    return IsMenu() ? QAccessible::PopupMenu : QAccessible::List;
}

QAccessibleInterface* PopupAccessible::parent() const {
    // Set under the widget that opened it when OpenerOf finds one; otherwise the widget parent is
    // used.
    if (QWidget* opener = OpenerOf(list())) return QAccessible::queryAccessibleInterface(opener);
    return QAccessibleWidget::parent();
}

QString PopupAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || list() == nullptr) return QAccessibleWidget::text(t);
    // An explicit accessible name wins; otherwise only a combo box's list borrows its opener's
    // name, and menus stay unnamed.
    if (!list()->accessibleName().isEmpty()) return list()->accessibleName();
    QWidget* opener = OpenerOf(list());
    if (IsMenu() || opener == nullptr) return {};
    QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(opener);
    return owner != nullptr ? owner->text(QAccessible::Name) : QString();
}

int PopupAccessible::childCount() const {
    return list() != nullptr ? list()->ItemCount() : 0;
}

QAccessibleInterface* PopupAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Grows with zero ids as needed. For example, a first call of child(3) sizes the vector to 4
    // and leaves slots 0 to 2 at 0.
    if (index >= static_cast<int>(entry_ids_.size()))
        entry_ids_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = entry_ids_[static_cast<std::size_t>(index)];
    // Registered once per index; later calls reuse the stored id.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new EntryAccessible(const_cast<PopupAccessible*>(this), index));
    return QAccessible::accessibleInterface(id);
}

int PopupAccessible::indexOfChild(const QAccessibleInterface* wanted) const {
    // Searches only entries already created; one not yet created cannot have been handed out.
    for (std::size_t i = 0; i < entry_ids_.size(); ++i)
        if (entry_ids_[i] != 0 && QAccessible::accessibleInterface(entry_ids_[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

}  // namespace DUI::Accessibility

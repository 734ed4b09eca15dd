// The items of list-like controls (tabs, list rows, combo box entries, device cards, DPI stages,
// rate buttons, button markers) as screen readers see them: one kind per control class, read
// and worked through the control's public accessors and the same clicks a user makes.
// Stateless; window thread only.
#pragma once

#include <QAccessible>
#include <string>

#include "facette/facette_types.h"

namespace DUI {

class MControl;

namespace Accessibility {

class ItemKind {
  public:
    virtual ~ItemKind() = default;
    virtual QAccessible::Role Role() const { return QAccessible::ListItem; }
    virtual int Count(const MControl& control) const = 0;
    virtual std::string Name(const MControl& control, int index) const = 0;
    virtual std::string Description(const MControl& /*control*/, int /*index*/) const { return {}; }
    virtual int Selected(const MControl& control) const = 0;
    virtual bool Hidden(const MControl& /*control*/, int /*index*/) const { return false; }
    // Where the item is drawn (local coordinates); empty when it is not on view.
    virtual Rect ItemRect(const MControl& control, int index) const = 0;
    // Chooses the item as a click on it would; false when it cannot be reached.
    virtual bool Activate(MControl& control, int index) const;
    // Items that carry a number a user sets (DPI stages).
    virtual bool HasValue() const { return false; }
    virtual int Value(const MControl& /*control*/, int /*index*/) const { return 0; }
    virtual bool SetValue(MControl& /*control*/, int /*index*/, int /*value*/) const { return false; }
    virtual int Minimum() const { return 0; }
    virtual int Maximum() const { return 0; }

  protected:
    // Brings an item that is not on view into it (scrolling, paging); the default cannot.
    virtual void BringIntoView(MControl& /*control*/, int /*index*/) const {}
    // Where in the item a click lands: its centre, or near its start for rows with marks at the end.
    virtual Point ClickPoint(const Rect& item) const;
};

// The item kind of the control's class, or null for controls without items.
const ItemKind* ItemKindOf(const MControl& control);

}  // namespace Accessibility
}  // namespace DUI

/*
 * Maps each list-like control class to an ItemKind that reads its items through the control's own
 * accessors and chooses them with the clicks a user makes. Most kinds are ListItems objects filled
 * with an ItemAccess table of small lambdas; combo boxes and DPI stages subclass ListItems to
 * change how an entry is chosen or a value is set. ItemKindOf picks the kind by the control's
 * dynamic type and hands back a pointer to a static object, so callers never own it. Activate is
 * the shared path: read the item's rectangle, bring the item into view if that rectangle is empty,
 * then click at ClickPoint.
 */
#include "facette/accessibility/control_items.h"

#include <QLineEdit>
#include <string>

#include "facette/accessibility/accessibility.h"
#include "facette/accessibility/synthetic_input.h"
#include "facette/c_device_list.h"
#include "facette/c_record_list.h"
#include "facette/d_list_box.h"
#include "facette/dpi_control.h"
#include "facette/m_combo_box.h"
#include "facette/m_tab_ctrl.h"
#include "facette/macro_list.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/popup_list.h"
#include "facette/reporte_ctrl.h"

namespace DUI::Accessibility {

bool ItemKind::Activate(MControl& control, int index) const {
    // Out-of-range indices fail before any rectangle is read.
    if (index < 0 || index >= Count(control)) return false;
    Rect rect = ItemRect(control, index);
    // An empty rectangle means the item is off view. BringIntoView is tried once and the rectangle
    // is read again; if it is still empty, the item cannot be reached.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        BringIntoView(control, index);
        rect = ItemRect(control, index);
    }
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;
    // The result is whatever ClickAt reports.
    return ClickAt(control, ClickPoint(rect));
}

Point ItemKind::ClickPoint(const Rect& item) const {
    // Example: an item with left 10, top 20, right 110 and bottom 40 is clicked at (60, 30).
    return Point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

namespace {

// Rows that end in a mark (edit, more): a click near the row's start chooses the row itself.
constexpr int kRowStartInset = 16;

// How one list kind reads its control: the control's own accessors, one small function each.
template <class C>
struct ItemAccess {
    // count, name, selected and rect have no defaults and are called without null checks, so every
    // kind sets them; the later members are optional.
    int (*count)(const C&);
    std::string (*name)(const C&, int);
    int (*selected)(const C&);
    Rect (*rect)(const C&, int);
    QAccessible::Role role = QAccessible::ListItem;
    // A null description gives an empty text and a null hidden means never hidden; ListItems
    // checks for null before calling either.
    std::string (*description)(const C&, int) = nullptr;
    bool (*hidden)(const C&, int) = nullptr;
    // Scrolls or pages an item into view; null when every item is always on view.
    void (*bring_into_view)(C&, int) = nullptr;
    // Rows with marks at their end are clicked near their start.
    bool click_row_start = false;
};

template <class C>
class ListItems : public ItemKind {
  public:
    // Each override forwards to its table entry after an unchecked cast of the MControl to C, so a
    // kind may serve only controls of class C; ItemKindOf keeps that pairing.
    explicit ListItems(ItemAccess<C> access) : access_(access) {}
    QAccessible::Role Role() const override { return access_.role; }
    int Count(const MControl& c) const override { return access_.count(Of(c)); }
    std::string Name(const MControl& c, int i) const override { return access_.name(Of(c), i); }
    std::string Description(const MControl& c, int i) const override {
        return access_.description != nullptr ? access_.description(Of(c), i) : std::string();
    }
    int Selected(const MControl& c) const override { return access_.selected(Of(c)); }
    bool Hidden(const MControl& c, int i) const override {
        return access_.hidden != nullptr && access_.hidden(Of(c), i);
    }
    Rect ItemRect(const MControl& c, int i) const override { return access_.rect(Of(c), i); }
    Point ClickPoint(const Rect& r) const override {
        if (!access_.click_row_start) return ItemKind::ClickPoint(r);
        // Example: a row with left 0, top 40, right 200 and bottom 60 is clicked at (16, 50)
        // instead of its centre (100, 50), away from the marks at its end.
        return Point{r.left + kRowStartInset, (r.top + r.bottom) / 2};
    }

  protected:
    void BringIntoView(MControl& c, int i) const override {
        // Non-const cast because bringing an item into view changes the control (page, selection).
        if (access_.bring_into_view != nullptr) access_.bring_into_view(static_cast<C&>(c), i);
    }
    static const C& Of(const MControl& c) { return static_cast<const C&>(c); }

  private:
    ItemAccess<C> access_;
};

// Tabs the control reports as not visible are marked hidden rather than dropped, so indices stay
// the control's own.
const ListItems<MTabCtrl> kTabs{{
    .count = [](const MTabCtrl& c) { return c.GetItemCount(); },
    .name = [](const MTabCtrl& c, int i) -> std::string { return c.GetItemText(i); },
    .selected = [](const MTabCtrl& c) { return c.GetCurSel(); },
    .rect = [](const MTabCtrl& c, int i) { return c.GetItemRect(i); },
    .role = QAccessible::PageTab,
    .hidden = [](const MTabCtrl& c, int i) { return !c.IsItemVisible(i); },
}};

const ListItems<MouseKeyCtrl> kButtonList{{
    .count = [](const MouseKeyCtrl& c) { return c.GetItemCount(); },
    .name = [](const MouseKeyCtrl& c, int i) -> std::string { return c.GetItemKeyName(i); },
    .selected = [](const MouseKeyCtrl& c) { return c.GetSelectItem(); },
    .rect = [](const MouseKeyCtrl& c, int i) { return c.GetItemRect(i); },
    .description = [](const MouseKeyCtrl& c, int i) -> std::string { return c.GetItemKeyDesc(i); },
}};

// No bring_into_view, so a marker with an empty rectangle cannot be activated.
const ListItems<MouseCtrl> kMarkers{{
    .count = [](const MouseCtrl& c) { return c.GetItemCount(); },
    .name = [](const MouseCtrl& c, int i) -> std::string { return c.GetItemName(i); },
    .selected = [](const MouseCtrl& c) { return c.GetSelectItem(); },
    .rect = [](const MouseCtrl& c, int i) { return c.GetItemRect(i); },
}};

// A row is brought into view by selecting it with SetCurSel; Activate then reads its rectangle
// again before clicking.
const ListItems<MacroList> kMacros{{
    .count = [](const MacroList& c) { return c.GetCount(); },
    .name = [](const MacroList& c, int i) -> std::string { return c.GetItemText(i); },
    .selected = [](const MacroList& c) { return c.GetCurSel(); },
    .rect = [](const MacroList& c, int i) { return c.GetItemRect(i); },
    .bring_into_view = [](MacroList& c, int i) { c.SetCurSel(i); },
    .click_row_start = true,
}};

const ListItems<CRecordList> kRecords{{
    .count = [](const CRecordList& c) { return c.GetItemCount(); },
    .name =
        [](const CRecordList& c, int i) {
            // A record whose info cannot be read gets an empty name.
            RecordItem item;
            return c.GetRecordInfo(i, item) ? item.desc : std::string();
        },
    .selected = [](const CRecordList& c) { return c.GetCurSel(); },
    .rect = [](const CRecordList& c, int i) { return c.GetItemRect(i); },
    .bring_into_view = [](CRecordList& c, int i) { c.SetCurSel(i); },
    .click_row_start = true,
}};

const ListItems<DListBox> kProfiles{{
    .count = [](const DListBox& c) { return c.GetCount(); },
    .name = [](const DListBox& c, int i) -> std::string { return c.GetItemText(i); },
    .selected = [](const DListBox& c) { return c.GetCurSel(); },
    .rect = [](const DListBox& c, int i) { return c.GetItemRect(i); },
    .bring_into_view = [](DListBox& c, int i) { c.SetCurSel(i); },
    .click_row_start = true,
}};

const ListItems<CDeviceList> kDevices{{
    .count = [](const CDeviceList& c) { return c.GetDeviceCount(); },
    .name = [](const CDeviceList& c, int i) -> std::string { return c.GetDeviceName(i); },
    .selected = [](const CDeviceList& c) { return c.GetSelectIndex(); },
    .rect = [](const CDeviceList& c, int i) { return c.GetCardRect(i); },
    // Turns the pages until the card is on one.
    .bring_into_view =
        [](CDeviceList& c, int i) {
            // Pages are tried from the first, stopping at the first page where the card has width;
            // if none has it, the last page is left showing and Activate then fails.
            for (int page = 0; page < c.GetPageCount(); ++page) {
                c.SetPage(page);
                if (c.GetCardRect(i).Width() > 0) return;
            }
        },
}};

// Rate buttons read as radio buttons, with one of them selected.
const ListItems<ReporteCtrl> kRates{{
    .count = [](const ReporteCtrl& c) { return c.GetCount(); },
    .name = [](const ReporteCtrl& c, int i) -> std::string { return c.GetItemText(i); },
    .selected = [](const ReporteCtrl& c) { return c.GetCurSel(); },
    .rect = [](const ReporteCtrl& c, int i) { return c.GetItemRect(i); },
    .role = QAccessible::RadioButton,
}};

// The entries show in the drop-down list, not in the box.
class ComboItems final : public ListItems<MComboBox> {
  public:
    // Entries have no rectangle in the box (always empty), so the base Activate could never click
    // one; Activate is overridden below.
    ComboItems()
        : ListItems<MComboBox>({
              .count = [](const MComboBox& c) { return c.GetCount(); },
              .name = [](const MComboBox& c, int i) -> std::string { return c.GetItemText(i); },
              .selected = [](const MComboBox& c) { return c.GetCurSel(); },
              .rect = [](const MComboBox&, int) { return Rect{}; },
          }) {}
    // Opens the list with a click on the box and chooses the entry in it, as a user does.
    bool Activate(MControl& c, int i) const override {
        if (i < 0 || i >= Count(c)) return false;
        auto& combo = static_cast<MComboBox&>(c);
        // A closed box is opened by a click 2 pixels inside its right edge at mid-height, e.g. a
        // 120×24 box at (118, 12); a box already dropped gets no click.
        if (!combo.IsDropped() && !ClickAt(c, Point{c.GetRect().Width() - 2, c.GetRect().Height() / 2}))
            return false;
        const std::vector<PopupList*> open = PopupList::OpenLists();
        // The newest open list is taken as this box's list; if the box did not drop, nothing is
        // chosen.
        if (open.empty() || !combo.IsDropped()) return false;
        open.back()->Choose(i);
        return true;
    }
};

// The DPI stages: each a number a user sets. Setting one chooses its card and commits the typed
// value in the card's field with Enter, as a user does, so the page stores and sends it.
class StageItems final : public ListItems<DPIControl> {
  public:
    StageItems()
        : ListItems<DPIControl>({
              .count = [](const DPIControl& c) { return c.GetItemCount(); },
              .name =
                  [](const DPIControl&, int i) {
                      // The word comes from the name source or falls back to "DPI stage", followed
                      // by the 1-based number: index 2 reads "DPI stage 3".
                      const std::string word = SourceName("DPIControl.item");
                      return (word.empty() ? std::string("DPI stage") : word) + " " + std::to_string(i + 1);
                  },
              .selected = [](const DPIControl& c) { return c.GetSelectItem(); },
              .rect = [](const DPIControl& c, int i) { return c.GetItemRect(i); },
          }) {}
    bool HasValue() const override { return true; }
    int Value(const MControl& c, int i) const override { return Of(c).GetDPIValue(i); }
    // Values range from the base Minimum of 0 up to kMaxDpi.
    int Maximum() const override { return kMaxDpi; }
    bool SetValue(MControl& c, int i, int value) const override {
        auto& stages = static_cast<DPIControl&>(c);
        // The stage is chosen first unless it is already selected; if that click fails, nothing is
        // typed.
        if (stages.GetSelectItem() != i && !Activate(c, i)) return false;
        QLineEdit* edit = stages.LineEdit();
        // The selection is checked again after the click, since Activate reports only that the
        // click was sent; a disabled field takes no input.
        if (edit == nullptr || stages.GetSelectItem() != i || !edit->isEnabled()) return false;
        // Focus comes first so the text and the Return key go to this field; Return commits the
        // value as a user's Enter does.
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QString::number(value));
        PressReturn(edit);
        return true;
    }

  private:
    static constexpr int kMaxDpi = 100000;
};

}  // namespace

template <class C>
bool Is(const MControl& control) {
    return dynamic_cast<const C*>(&control) != nullptr;
}

const ItemKind* ItemKindOf(const MControl& control) {
    // Built on the first call and shared by every caller afterwards.
    static const ComboItems combos;
    static const StageItems stages;
    // Classes are tried in this order and the first match wins.
    if (Is<MTabCtrl>(control)) return &kTabs;
    if (Is<MComboBox>(control)) return &combos;
    if (Is<MouseKeyCtrl>(control)) return &kButtonList;
    if (Is<MouseCtrl>(control)) return &kMarkers;
    if (Is<MacroList>(control)) return &kMacros;
    if (Is<CRecordList>(control)) return &kRecords;
    if (Is<DListBox>(control)) return &kProfiles;
    if (Is<CDeviceList>(control)) return &kDevices;
    if (Is<ReporteCtrl>(control)) return &kRates;
    if (Is<DPIControl>(control)) return &stages;
    return nullptr;
}

}  // namespace DUI::Accessibility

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
    if (index < 0 || index >= Count(control)) return false;
    Rect rect = ItemRect(control, index);
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        BringIntoView(control, index);
        rect = ItemRect(control, index);
    }
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;
    return ClickAt(control, ClickPoint(rect));
}

Point ItemKind::ClickPoint(const Rect& item) const {
    return Point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

namespace {

// Rows that end in a mark (edit, more): a click near the row's start chooses the row itself.
constexpr int kRowStartInset = 16;

class TabItems final : public ItemKind {
  public:
    QAccessible::Role Role() const override { return QAccessible::PageTab; }
    int Count(const MControl& c) const override { return Of(c).GetItemCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemText(i); }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    bool Hidden(const MControl& c, int i) const override { return !Of(c).IsItemVisible(i); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }

  private:
    static const MTabCtrl& Of(const MControl& c) { return static_cast<const MTabCtrl&>(c); }
};

class ComboItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemText(i); }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    // The entries show in the drop-down list, not in the box.
    Rect ItemRect(const MControl&, int) const override { return Rect{}; }
    // Opens the list with a click on the box and chooses the entry in it, as a user does.
    bool Activate(MControl& c, int i) const override {
        if (i < 0 || i >= Count(c)) return false;
        auto& combo = static_cast<MComboBox&>(c);
        if (!combo.IsDropped() && !ClickAt(c, Point{c.GetRect().Width() - 2, c.GetRect().Height() / 2}))
            return false;
        const std::vector<PopupList*> open = PopupList::OpenLists();
        if (open.empty() || !combo.IsDropped()) return false;
        open.back()->Choose(i);
        return true;
    }

  private:
    static const MComboBox& Of(const MControl& c) { return static_cast<const MComboBox&>(c); }
};

class ButtonListItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetItemCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemKeyName(i); }
    std::string Description(const MControl& c, int i) const override { return Of(c).GetItemKeyDesc(i); }
    int Selected(const MControl& c) const override { return Of(c).GetSelectItem(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }

  private:
    static const MouseKeyCtrl& Of(const MControl& c) { return static_cast<const MouseKeyCtrl&>(c); }
};

class MarkerItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetItemCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemName(i); }
    int Selected(const MControl& c) const override { return Of(c).GetSelectItem(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }

  private:
    static const MouseCtrl& Of(const MControl& c) { return static_cast<const MouseCtrl&>(c); }
};

class MacroItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemText(i); }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }
    Point ClickPoint(const Rect& r) const override {
        return Point{r.left + kRowStartInset, (r.top + r.bottom) / 2};
    }

  protected:
    void BringIntoView(MControl& c, int i) const override { static_cast<MacroList&>(c).SetCurSel(i); }

  private:
    static const MacroList& Of(const MControl& c) { return static_cast<const MacroList&>(c); }
};

class RecordItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetItemCount(); }
    std::string Name(const MControl& c, int i) const override {
        RecordItem item;
        return Of(c).GetRecordInfo(i, item) ? item.desc : std::string();
    }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }
    Point ClickPoint(const Rect& r) const override {
        return Point{r.left + kRowStartInset, (r.top + r.bottom) / 2};
    }

  protected:
    void BringIntoView(MControl& c, int i) const override { static_cast<CRecordList&>(c).SetCurSel(i); }

  private:
    static const CRecordList& Of(const MControl& c) { return static_cast<const CRecordList&>(c); }
};

class ProfileItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemText(i); }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }
    Point ClickPoint(const Rect& r) const override {
        return Point{r.left + kRowStartInset, (r.top + r.bottom) / 2};
    }

  protected:
    void BringIntoView(MControl& c, int i) const override { static_cast<DListBox&>(c).SetCurSel(i); }

  private:
    static const DListBox& Of(const MControl& c) { return static_cast<const DListBox&>(c); }
};

class DeviceItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetDeviceCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetDeviceName(i); }
    int Selected(const MControl& c) const override { return Of(c).GetSelectIndex(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetCardRect(i); }

  protected:
    // Turns the pages until the card is on one.
    void BringIntoView(MControl& c, int i) const override {
        auto& list = static_cast<CDeviceList&>(c);
        for (int page = 0; page < list.GetPageCount(); ++page) {
            list.SetPage(page);
            if (list.GetCardRect(i).Width() > 0) return;
        }
    }

  private:
    static const CDeviceList& Of(const MControl& c) { return static_cast<const CDeviceList&>(c); }
};

class RateItems final : public ItemKind {
  public:
    QAccessible::Role Role() const override { return QAccessible::RadioButton; }
    int Count(const MControl& c) const override { return Of(c).GetCount(); }
    std::string Name(const MControl& c, int i) const override { return Of(c).GetItemText(i); }
    int Selected(const MControl& c) const override { return Of(c).GetCurSel(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }

  private:
    static const ReporteCtrl& Of(const MControl& c) { return static_cast<const ReporteCtrl&>(c); }
};

// The DPI stages: each a number a user sets. Setting one chooses its card and commits the typed
// value in the card's field with Enter, as a user does, so the page stores and sends it.
class StageItems final : public ItemKind {
  public:
    int Count(const MControl& c) const override { return Of(c).GetItemCount(); }
    std::string Name(const MControl&, int i) const override {
        const std::string word = SourceName("DPIControl.item");
        return (word.empty() ? std::string("DPI stage") : word) + " " + std::to_string(i + 1);
    }
    int Selected(const MControl& c) const override { return Of(c).GetSelectItem(); }
    Rect ItemRect(const MControl& c, int i) const override { return Of(c).GetItemRect(i); }
    bool HasValue() const override { return true; }
    int Value(const MControl& c, int i) const override { return Of(c).GetDPIValue(i); }
    int Maximum() const override { return kMaxDpi; }
    bool SetValue(MControl& c, int i, int value) const override {
        auto& stages = static_cast<DPIControl&>(c);
        if (stages.GetSelectItem() != i && !Activate(c, i)) return false;
        QLineEdit* edit = stages.LineEdit();
        if (edit == nullptr || stages.GetSelectItem() != i || !edit->isEnabled()) return false;
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QString::number(value));
        PressReturn(edit);
        return true;
    }

  private:
    static constexpr int kMaxDpi = 100000;
    static const DPIControl& Of(const MControl& c) { return static_cast<const DPIControl&>(c); }
};

}  // namespace

const ItemKind* ItemKindOf(const MControl& control) {
    static const TabItems tabs;
    static const ComboItems combos;
    static const ButtonListItems button_list;
    static const MarkerItems markers;
    static const MacroItems macros;
    static const RecordItems records;
    static const ProfileItems profiles;
    static const DeviceItems devices;
    static const RateItems rates;
    static const StageItems stages;
    if (dynamic_cast<const MTabCtrl*>(&control)) return &tabs;
    if (dynamic_cast<const MComboBox*>(&control)) return &combos;
    if (dynamic_cast<const MouseKeyCtrl*>(&control)) return &button_list;
    if (dynamic_cast<const MouseCtrl*>(&control)) return &markers;
    if (dynamic_cast<const MacroList*>(&control)) return &macros;
    if (dynamic_cast<const CRecordList*>(&control)) return &records;
    if (dynamic_cast<const DListBox*>(&control)) return &profiles;
    if (dynamic_cast<const CDeviceList*>(&control)) return &devices;
    if (dynamic_cast<const ReporteCtrl*>(&control)) return &rates;
    if (dynamic_cast<const DPIControl*>(&control)) return &stages;
    return nullptr;
}

}  // namespace DUI::Accessibility

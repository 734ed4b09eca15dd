// MacroPage: the macro list, the event list and its menus, the settings fields and the event
// editor; see macro_page.h.
#include <QCursor>
#include <QWidget>

#include "app/text_ids.h"
#include "device/worker/device_worker.h"
#include "facette/c_record_list.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_text.h"
#include "facette/macro_list.h"
#include "facette/menu_wnd.h"
#include "features/keys/key_function_model.h"
#include "features/macros/macro_display_name.h"
#include "features/macros/macro_insert.h"
#include "features/macros/macro_moves.h"
#include "features/macros/macro_settings.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/input/key_capture.h"
#include "ui/message_box.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/pages/macro_selector.h"
#include "ui/pages/record_edit_dlg.h"
#include "ui/report_state.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

using namespace macro_ids;

// Rows are turned into EventItems in display order, field for field (desc, type, value, stamp).
// SaveMacroEvents and ShowEntryCount both build their store records from this, so the rows on
// screen, not the store, decide what is saved and counted.
std::vector<macros::EventItem> ItemsOf(const DUI::CRecordList& list) {
    std::vector<macros::EventItem> items;
    for (const DUI::RecordItem& row : list.GetRecordItems())
        items.push_back(macros::EventItem{row.desc, row.type, row.value, row.stamp});
    return items;
}

// Converts a control-local point to screen coordinates for placing a menu. A control without a
// widget gets the point back unchanged.
DUI::Point ScreenPoint(const DUI::MControl* control, int x, int y) {
    const QPoint at = control->Widget() ? control->Widget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    return DUI::Point{at.x(), at.y()};
}

// Menus opened from a click at the pointer are placed at the cursor position moved by the given
// offset.
DUI::Point CursorPlus(int dx, int dy) {
    const QPoint cursor = QCursor::pos();
    return DUI::Point{cursor.x() + dx, cursor.y() + dy};
}

}  // namespace

// The control is looked up by id on each call and can be null, for example before creation, so
// every caller checks the result.
DUI::MacroList* MacroPage::List() const {
    return window_.GetControlAs<DUI::MacroList>(kMacroList);
}

DUI::CRecordList* MacroPage::Events() const {
    return window_.GetControlAs<DUI::CRecordList>(kEventList);
}

MacroSelector* MacroPage::Selector() const {
    return window_.FindPage<MacroSelector>();
}

// AddToLists stores each macro_id as the row's item data. With no selection this returns 0, and
// callers treat any value of 0 or below as "no macro".
std::int32_t MacroPage::SelectedMacro() const {
    DUI::MacroList* list = List();
    if (!list || list->GetCurSel() < 0) return 0;
    return static_cast<std::int32_t>(list->GetItemData(list->GetCurSel()));
}

// The device type from the worker's state feeds the play-count clamp and the settings record.
int MacroPage::DeviceType() const {
    return window_.engine().worker().context().state.selected_type;
}

// ---- The macro list ----

void MacroPage::FillMacroList() {
    DUI::MacroList* list = List();
    if (!list) return;
    // The counter rises on every fill that found the list, including fills of an empty store.
    ++fill_count_;
    // A read that arrives while recording would empty the list: what was recorded is kept first.
    if (IsRecording()) StopRecording();
    // The selector mirrors the macro list index for index. Both are emptied here and then refilled
    // in the same order by AddToLists.
    MacroSelector* selector = Selector();
    if (selector) selector->ClearMacros();
    list->ResetContent();
    ClearEvents();
    std::vector<MacroRecord> macros;
    window_.engine().store().ListMacros(macros);
    const std::string custom = Text(text::kCustomWord);
    const std::string copy = Text(text::kCopy);
    // Rows show the name after MacroDisplayName has applied the custom and copy words; the names
    // in the store stay as they are.
    for (const MacroRecord& macro : macros)
        AddToLists(MacroDisplayName(macro.name, custom, copy), macro.macro_id);
    // When the store has macros, the first one is selected in both lists and its settings and
    // events are shown. An empty store leaves the event list cleared and shown_macro_ at 0.
    if (macros.empty()) return;
    list->SetCurSel(0);
    if (selector) selector->SelectMacroAt(0);
    ShowMacro(macros.front().macro_id);
}

// Appending to both lists in one step keeps index i naming the same macro in each, which
// DeleteSelectedMacro and CommitMacroName rely on.
void MacroPage::AddToLists(const std::string& name, std::int32_t macro_id) {
    if (DUI::MacroList* list = List()) list->AddString(name, macro_id, -1);
    if (MacroSelector* selector = Selector()) selector->AddMacro(name, macro_id);
}

// The editor is hidden and both setting fields are disabled first; CheckSettingsRadios re-enables
// only the field whose radio applies. If the store has no such macro, the event list is cleared so
// shown_macro_ cannot keep pointing at the previous macro.
void MacroPage::ShowMacro(std::int32_t macro_id) {
    HideEditor();
    for (int id : {kDelayTime, kPlayTimes})
        if (DUI::MControl* field = window_.GetControl(id)) field->SetEnabled(false);
    MacroRecord macro;
    if (!window_.engine().store().GetMacro(macro_id, macro)) {
        ClearEvents();
        return;
    }
    CheckSettingsRadios(macro);
    ShowEvents(macro_id);
}

// delay_type is used directly as an index into the three radios, in the order none, recorded,
// fixed. The range check keeps an unknown stored value from checking any of them.
void MacroPage::CheckSettingsRadios(const MacroRecord& macro) {
    auto check = [this](int id) {
        if (auto* radio = window_.GetControlAs<DUI::CRadioButton>(id)) radio->SetCheck(true);
    };
    const int delay_radios[] = {kDelayNone, kDelayRecorded, kDelayFixed};
    if (macro.delay_type >= macros::kDelayNone && macro.delay_type <= macros::kDelayFixed)
        check(delay_radios[macro.delay_type]);
    // Only a fixed delay enables the time field and fills it with the stored time; ShowMacro
    // disabled the field before this call.
    if (macro.delay_type == macros::kDelayFixed)
        if (auto* delay = window_.GetControlAs<DUI::MEdit>(kDelayTime)) {
            delay->SetEnabled(true);
            delay->SetTitle(std::to_string(macro.delay_time));
        }
    if (macro.play_type == macros::kPlayMode1) check(kPlayMode1);
    if (macro.play_type == macros::kPlayMode2) check(kPlayMode2);
    // In the same way, only the count mode enables the times field and shows the stored count.
    if (macro.play_type == macros::kPlayCount) {
        check(kPlayCount);
        if (auto* times = window_.GetControlAs<DUI::MEdit>(kPlayTimes)) {
            times->SetEnabled(true);
            times->SetTitle(std::to_string(macro.play_times));
        }
    }
}

// The rows are rebuilt from the store and the selection is cleared, so no editor or move acts on a
// row from before. shown_macro_ is set only after the rows are loaded; this ties the event list to
// this macro for SaveMacroEvents.
void MacroPage::ShowEvents(std::int32_t macro_id) {
    DUI::CRecordList* events = Events();
    if (!events) return;
    events->DeleteAllItems();
    std::vector<MacroEventRecord> records;
    window_.engine().store().ListMacroEvents(macro_id, records);
    for (const MacroEventRecord& record : records)
        events->AddString(record.desc, record.type, record.value, record.delay_time);
    events->SetCurSel(-1);
    shown_macro_ = macro_id;
    ShowEntryCount();
}

// Setting shown_macro_ to 0 makes SaveMacroEvents and InsertMacroAction do nothing until a macro
// is shown again.
void MacroPage::ClearEvents() {
    HideEditor();
    if (DUI::CRecordList* events = Events()) events->DeleteAllItems();
    shown_macro_ = 0;
    ShowEntryCount();
}

// The count is computed from the current rows against the capacity of the window's variant. A
// macro over capacity gets an extra note and the warning colour. With no macro shown, the label is
// emptied and fit_ is reset, so shown_fit reports an empty fit.
void MacroPage::ShowEntryCount() {
    auto* label = window_.GetControlAs<DUI::MText>(kEntryCount);
    DUI::CRecordList* events = Events();
    if (!label || !events) return;
    if (shown_macro_ == 0) {
        fit_ = macros::MacroFit{};
        label->SetTitle(std::string());
        return;
    }
    const std::vector<MacroEventRecord> records = macros::EventRecords(shown_macro_, ItemsOf(*events));
    fit_ = macros::MacroFitOfEvents(records, window_.variant());
    std::string shown = macros::MacroEntryCountText([this](int number) { return Text(number); }, fit_);
    if (!fit_.fits) shown += " (" + Text(text::kMacroOverCapacity) + ")";
    label->SetTitle(shown);
    label->SetTextColor(fit_.fits ? DUI::skin::kTextDim : DUI::skin::kWarning);
}

// The number in the new name comes from the current row count, not from existing names: with 3
// rows the name is the custom word followed by " 4". If the store returns no valid id, the lists
// are left untouched. The new row is appended last, so count − 1 selects it in both lists.
void MacroPage::NewMacro() {
    DUI::MacroList* list = List();
    if (!list) return;
    const std::string name = Text(text::kCustomWord) + " " + std::to_string(list->GetCount() + 1);
    const std::int32_t macro_id = window_.engine().store().AddMacro(name);
    if (macro_id <= 0) return;
    AddToLists(name, macro_id);
    list->SetCurSel(list->GetCount() - 1);
    if (MacroSelector* selector = Selector()) selector->SelectMacroAt(list->GetCount() - 1);
    ShowMacro(macro_id);
    ReportState("macro-added");
}

// Rows are removed only after the store delete succeeds. The selection then moves to the row
// above: deleting index 2 selects 1. Deleting index 0 selects −1, so SelectedMacro returns 0 and
// the event list stays empty.
void MacroPage::DeleteSelectedMacro() {
    DUI::MacroList* list = List();
    if (!list) return;
    const int index = list->GetCurSel();
    const std::int32_t macro_id = SelectedMacro();
    if (index < 0 || macro_id <= 0) return;
    if (!window_.engine().store().DeleteMacro(macro_id)) return;
    list->DeleteString(index);
    MacroSelector* selector = Selector();
    if (selector) selector->DeleteMacroAt(index);
    list->SetCurSel(index - 1);
    if (selector) selector->SelectMacroAt(index - 1);
    ClearEvents();
    // The event list and the selection must name the same macro, or the next event change would
    // be saved over the neighbour's events.
    if (SelectedMacro() > 0) ShowMacro(SelectedMacro());
}

// The new name is read back from the edited row. An empty name is refused and the row gets the
// stored name back. Otherwise the selector, the button descriptions and finally the store take the
// new name.
void MacroPage::CommitMacroName() {
    DUI::MacroList* list = List();
    if (!list) return;
    const int index = list->GetCurSel();
    const std::int32_t macro_id = SelectedMacro();
    if (index < 0 || macro_id <= 0) return;
    ConfigStore& store = window_.engine().store();
    const std::string name = list->GetItemText(index);
    if (name.empty()) {
        MacroRecord stored;
        if (store.GetMacro(macro_id, stored)) list->ModifyItemString(index, stored.name);
        return;
    }
    if (MacroSelector* selector = Selector()) selector->SetMacroText(index, name);
    RenameButtonsOf(macro_id, name);
    store.RenameMacro(macro_id, name);
}

// Only keys of the active profile whose function is this macro get the new description. The key
// page is refreshed only when at least one key changed.
void MacroPage::RenameButtonsOf(std::int32_t macro_id, const std::string& shown_name) {
    ConfigStore& store = window_.engine().store();
    const ProfileId profile = window_.engine().worker().context().state.active_profile;
    std::vector<KeyFunction> rows;
    store.ListKeyFunctions(profile, rows);
    bool renamed = false;
    for (const KeyFunction& row : rows) {
        if (row.macro_type != keygroup::kMacro || row.macro_value != macro_id) continue;
        store.SetKeyDescription(profile, row.key_code, shown_name);
        renamed = true;
    }
    // The key page shows the buttons' descriptions from the store.
    if (renamed) window_.RefreshPage(DevicePage::Buttons);
}

// ---- The event list ----

void MacroPage::SaveMacroEvents() {
    // All stored events of the macro are deleted and rewritten from the rows. Nothing is saved
    // when no macro is selected or when the rows belong to a different macro than the selected
    // one.
    DUI::CRecordList* events = Events();
    const std::int32_t macro_id = SelectedMacro();
    if (!events || macro_id <= 0 || macro_id != shown_macro_) return;
    ConfigStore& store = window_.engine().store();
    store.DeleteMacroEvents(macro_id);
    store.AddMacroEvents(macros::EventRecords(macro_id, ItemsOf(*events)));
    ShowEntryCount();
}

void MacroPage::ShowInsertMenu() {
    DUI::CRecordList* events = Events();
    DUI::MControl* button = window_.GetControl(kInsertMenu);
    if (!events || !button) return;
    // Once InsertMenuAllowed rejects the current row count, the user gets a limit notice instead
    // of the menu.
    if (!macros::InsertMenuAllowed(events->GetItemCount())) {
        Notice(text::kEventLimitCaption, Text(text::kEventLimitReached));
        return;
    }
    DUI::MenuWnd menu;
    // Variant B uses fixed labels for the three click entries instead of numbered texts; the key
    // and delay entries use numbered texts in every variant.
    const bool b = window_.variant() == Variant::B;
    menu.AddMenu(b ? "插入鼠标左键" : Text(text::kInsertLeftClick), macros::kInsertLeftClickCommand);
    menu.AddMenu(b ? "插入鼠标中键" : Text(text::kInsertMiddleClick), macros::kInsertMiddleClickCommand);
    menu.AddMenu(b ? "插入鼠标右键" : Text(text::kInsertRightClick), macros::kInsertRightClickCommand);
    menu.AddMenu(Text(text::kInsertKey), macros::kInsertKeyCommand);
    menu.AddMenu(Text(text::kInsertDelay), macros::kInsertPauseCommand);
    // The menu opens kInsertMenuAbove pixels above the Insert button. The chosen command comes
    // back as kMsgMacroInsertMenu.
    menu.Create(&window_, ScreenPoint(button, 0, -kInsertMenuAbove), kInsertMenuWidth, kMsgMacroInsertMenu);
}

void MacroPage::InsertMacroAction(int command) {
    DUI::CRecordList* events = Events();
    if (!events || shown_macro_ <= 0) return;
    // Variant B inserts relative to the current row; the other variants use the list's selected
    // event.
    const int selected = window_.variant() == Variant::B ? events->GetCurSel() : events->GetSelectEvent();
    // The stamp comes from the page clock, which SetClock can replace.
    const int stamp = macros::InsertStamp(static_cast<std::uint64_t>(clock_()));
    const Variant variant = window_.variant();
    if (command == macros::kInsertPauseCommand) {
        const macros::InsertPlan plan = macros::PlanPauseInsert(selected, stamp, variant);
        ApplyInsertPlan(plan.items, plan.position);
    } else if (command == macros::kInsertKeyCommand) {
        // Key inserts run a modal capture dialog. A cancel or a captured code of 0 inserts nothing
        // and saves nothing.
        RecordEditDlg dialog(window_.key_capture(), [this](int number) { return Text(number); });
        if (!dialog.Run(&window_) || dialog.captured_code() == 0) return;
        const macros::InsertPlan plan =
            macros::PlanKeyInsert(dialog.captured_code(), dialog.captured_name(), selected, stamp, variant);
        ApplyInsertPlan(plan.items, plan.position);
    } else if (const auto plan = macros::PlanClickInsert(command, selected, stamp, variant)) {
        ApplyInsertPlan(plan->items, plan->position);
    } else {
        return;
    }
    SaveMacroEvents();
    ReportState("event-inserted");
}

// Events must be non-null here; InsertMacroAction checked it before calling.
void MacroPage::ApplyInsertPlan(const std::vector<macros::EventItem>& items, int position) {
    DUI::CRecordList* events = Events();
    const int selected = events->GetCurSel();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A negative position appends each item. Otherwise the items go to consecutive rows: two
        // items at position 3 land at rows 3 and 4.
        const int at = position < 0 ? -1 : position + static_cast<int>(i);
        events->InsertString(at, items[i].desc, items[i].type, items[i].value, items[i].stamp);
    }
    // Inserting ahead of the selection keeps the same event selected (the editor shows it).
    if (selected >= 0 && editor_kind_ != 0) OpenEditor(events->GetCurSel());
}

void MacroPage::DeleteSelectedEvent() {
    // The editor is hidden because it showed the deleted row; the remaining rows are then saved.
    DUI::CRecordList* events = Events();
    if (!events || events->GetCurSel() < 0) return;
    events->DeleteItem(events->GetCurSel());
    HideEditor();
    SaveMacroEvents();
}

void MacroPage::ClearAllEvents() {
    DUI::CRecordList* events = Events();
    if (!events) return;
    events->DeleteAllItems();
    HideEditor();
    // With the rows gone, the save writes an empty event set for the shown macro.
    SaveMacroEvents();
}

void MacroPage::ShowEventMenu() {
    DUI::MenuWnd menu;
    menu.AddMenu(Text(text::kMoveToTop), macros::kMoveTopCommand);
    menu.AddMenu(Text(text::kMoveUp), macros::kMoveUpCommand);
    menu.AddMenu(Text(text::kMoveDown), macros::kMoveDownCommand);
    menu.AddMenu(Text(text::kMoveToBottom), macros::kMoveBottomCommand);
    // The menu opens at the cursor, shifted left by kEventMenuOffsetX and down by
    // kMacroMenuOffset. The chosen command comes back as kMsgEventListMenu.
    menu.Create(&window_, CursorPlus(kEventMenuOffsetX, kMacroMenuOffset), kEventMenuWidth,
                kMsgEventListMenu);
}

void MacroPage::OnEventCommand(int command) {
    MoveEvent(command);
}

void MacroPage::MoveEvent(int command) {
    DUI::CRecordList* events = Events();
    if (!events) return;
    // PlanMove decides the step from the command, the selected event and the row count. No step
    // means there is nothing to move.
    const std::optional<macros::MoveStep> step =
        macros::PlanMove(command, events->GetSelectEvent(), events->GetItemCount());
    if (!step) return;
    switch (step->kind) {
        case macros::MoveKind::Top:
            events->MoveTop(step->from);
            break;
        case macros::MoveKind::Bottom:
            events->MoveBottom(step->from);
            break;
        case macros::MoveKind::Swap:
            events->SwapItem(step->from, step->to);
            // Only a swap moves the selection explicitly, so the moved event stays selected.
            events->SetCurSel(step->to);
            break;
    }
    // After the move the list is redrawn, an open editor is reopened on the current row, and the
    // new order is saved.
    events->UpdateControl(1, 0);
    if (editor_kind_ != 0) OpenEditor(events->GetCurSel());
    SaveMacroEvents();
}

void MacroPage::ShowMacroMenu() {
    DUI::MenuWnd menu;
    menu.AddMenu(Text(text::kImport), kImportMacro);
    // Import is always offered; export, list import and export-all are offered only while a macro
    // is selected.
    if (SelectedMacro() > 0) {
        menu.AddMenu(Text(text::kExport), kExportMacro);
        menu.AddMenu(Text(text::kImportMacroList), kImportMacros);
        menu.AddMenu(Text(text::kExportAllMacros), kExportMacros);
    }
    menu.Create(&window_, CursorPlus(kMacroMenuOffset, kMacroMenuOffset), kMacroMenuWidth, kMsgMacroListMenu);
}

// ---- Settings ----

void MacroPage::OnDelayRadio(int id) {
    // Choosing fixed always resets the time text to the default. The field is enabled only for
    // fixed, and the choice is saved at once.
    if (auto* delay = window_.GetControlAs<DUI::MEdit>(kDelayTime)) {
        if (id == kDelayFixed) delay->SetTitle(macros::kDefaultDelayText);
        delay->SetEnabled(id == kDelayFixed);
    }
    SaveMacroSettings();
}

void MacroPage::OnPlayRadio(int id) {
    // Choosing the count mode always resets the times text to the default. The field is enabled
    // only for that mode, and the choice is saved at once.
    if (auto* times = window_.GetControlAs<DUI::MEdit>(kPlayTimes)) {
        if (id == kPlayCount) times->SetTitle(macros::kDefaultPlayTimesText);
        times->SetEnabled(id == kPlayCount);
    }
    SaveMacroSettings();
}

void MacroPage::CommitField(int id) {
    auto* field = window_.GetControlAs<DUI::MEdit>(id);
    // Disabled fields are ignored, so committing a setting that does not apply saves nothing.
    if (!field || !field->IsEnabled()) return;
    const macros::ClampedField clamped = id == kDelayTime
                                             ? macros::ClampDelayTime(field->GetTitle())
                                             : macros::ClampPlayTimes(field->GetTitle(), DeviceType());
    // The field is rewritten only when the clamp reports that the typed text differed from the
    // value it kept. For the delay field, the tooltip mirrors the new value.
    if (clamped.rewrite) {
        field->SetTitle(std::to_string(clamped.value));
        if (id == kDelayTime) field->SetTooltip(std::to_string(clamped.value));
    }
    SaveMacroSettings();
}

void MacroPage::SaveMacroSettings() {
    const std::int32_t macro_id = SelectedMacro();
    if (macro_id <= 0) return;
    ConfigStore& store = window_.engine().store();
    MacroRecord stored;
    if (!store.GetMacro(macro_id, stored)) return;
    auto checked = [this](int id) {
        auto* radio = window_.GetControlAs<DUI::CRadioButton>(id);
        return radio && radio->GetCheck();
    };
    auto* delay = window_.GetControlAs<DUI::MEdit>(kDelayTime);
    auto* times = window_.GetControlAs<DUI::MEdit>(kPlayTimes);
    macros::PageSettings page;
    // The modes are read back from the radios. With neither of the first two checked, delay falls
    // to fixed and play falls to count.
    page.delay_type = checked(kDelayNone)       ? macros::kDelayNone
                      : checked(kDelayRecorded) ? macros::kDelayRecorded
                                                : macros::kDelayFixed;
    page.play_type = checked(kPlayMode1)   ? macros::kPlayMode1
                     : checked(kPlayMode2) ? macros::kPlayMode2
                                           : macros::kPlayCount;
    // An empty field is filled with its default before it is read, so the record never gets an
    // empty text. SettingsRecord merges the page's values into the stored record.
    if (delay && page.delay_type == macros::kDelayFixed) {
        if (delay->GetTitle().empty()) delay->SetTitle(macros::kDefaultDelayText);
        page.delay_text = delay->GetTitle();
    }
    if (times && page.play_type == macros::kPlayCount) {
        if (times->GetTitle().empty()) times->SetTitle(macros::kDefaultPlayTimesText);
        page.play_text = times->GetTitle();
    }
    store.UpdateMacro(macro_id, macros::SettingsRecord(stored, page, DeviceType()));
}

// ---- The event editor ----

bool MacroPage::OnEditorMessage(int id, int code, std::intptr_t value) {
    // Every editor id is claimed with true, even for notifications it ignores; other ids return
    // false so the caller can handle them.
    switch (id) {
        case kKindBox:
            if (code == DUI::kNotifyClick) OnKindChosen();
            return true;
        case kButtonBox:
            if (code == DUI::kNotifyClick) OnButtonChosen(static_cast<int>(value));
            return true;
        case kValueField:
            // For a key event, the field starts capturing when it gains focus and commits when
            // editing is done. For a pause, editing done commits the typed value.
            if (editor_kind_ == kKindKey && (code == DUI::kNotifyFocusGained || code == DUI::kNotifyEditDone))
                OnKeyFieldFocus(code == DUI::kNotifyFocusGained);
            else if (editor_kind_ == kKindPause && code == DUI::kNotifyEditDone)
                CommitPause();
            return true;
        case kMoveUp:
        case kMoveDown:
            if (code == DUI::kNotifyClick)
                MoveEvent(id == kMoveUp ? macros::kMoveUpCommand : macros::kMoveDownCommand);
            return true;
        default:
            return false;
    }
}

void MacroPage::HideEditor() {
    // Key capture is ended while editor_kind_ still says key. Resetting the kind first would leave
    // the capture running.
    if (editor_kind_ == kKindKey)
        if (KeyCapture* capture = window_.key_capture()) capture->End(&window_);
    editor_kind_ = 0;
    for (int id :
         {kEditorBackground, kKindLabel, kKindBox, kValueLabel, kValueField, kButtonBox, kMoveUp, kMoveDown})
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(false);
}

void MacroPage::OpenEditor(int index) {
    DUI::CRecordList* events = Events();
    DUI::RecordItem item;
    // An index without a row just hides the editor.
    if (!events || !events->GetRecordInfo(index, item)) {
        HideEditor();
        return;
    }
    HideEditor();
    // The button box is not in this list; SetEditorKind decides whether the value field or the
    // button box is shown.
    for (int id : {kEditorBackground, kKindLabel, kKindBox, kValueLabel, kValueField, kMoveUp, kMoveDown})
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(true);
    // A delay row opens the pause editor, a key press or key release row opens the key editor, and
    // every other type opens the mouse editor.
    const int kind = item.type == macroevent::kDelay ? kKindPause
                     : item.type == macroevent::kKeyPress || item.type == macroevent::kKeyRelease
                         ? kKindKey
                         : kKindMouse;
    SetEditorKind(kind);
    auto* field = window_.GetControlAs<DUI::MEdit>(kValueField);
    if (kind == kKindPause && field) field->SetTitle(std::to_string(item.value));
    if (kind == kKindKey && field) field->SetTitle(macros::NameOfText(item.desc));
    if (kind == kKindMouse)
        if (auto* box = window_.GetControlAs<DUI::MComboBox>(kButtonBox)) {
            // The box is deselected first and then set to the choice whose bit equals the row's
            // value. If no choice matches, the box stays empty.
            box->SetCurSel(-1);
            for (const macros::MouseButtonChoice& choice : macros::MouseButtonChoices())
                if (choice.bit == item.value) box->SelectData(choice.data);
        }
    ReportState("event-editor");
}

void MacroPage::SetEditorKind(int kind) {
    // The kind box only ever holds the current kind, so the kind cannot be changed from the box.
    editor_kind_ = kind;
    if (auto* box = window_.GetControlAs<DUI::MComboBox>(kKindBox)) {
        box->DeleteAllItems();
        const int number = kind == kKindPause ? text::kKindDelay
                           : kind == kKindKey ? text::kKindKey
                                              : text::kKindMouseButton;
        box->AddItem(Text(number), kind);
        box->SetCurSel(0);
    }
    auto* field = window_.GetControlAs<DUI::MEdit>(kValueField);
    DUI::MControl* buttons = window_.GetControl(kButtonBox);
    if (!field || !buttons) return;
    field->SetVisible(kind != kKindMouse);
    buttons->SetVisible(kind == kKindMouse);
    // Only a pause takes digits only, and only a key uses key-field mode. The limit is
    // kKeyFieldChars for a key and kValueFieldDigits otherwise.
    field->SetNumberOnly(kind == kKindPause);
    field->SetKeyField(kind == kKindKey);
    field->SetLimitText(kind == kKindKey ? kKeyFieldChars : kValueFieldDigits);
    field->SetTooltip(kind == kKindKey ? Text(text::kKeyFieldTip) : std::string());
}

void MacroPage::OnKindChosen() {
    // Picking the kind again re-applies the same kind and resets the field: the default delay text
    // for a pause, empty text otherwise. The row changes only when a commit follows.
    SetEditorKind(editor_kind_);
    auto* field = window_.GetControlAs<DUI::MEdit>(kValueField);
    if (field) field->SetTitle(editor_kind_ == kKindPause ? macros::kDefaultDelayText : std::string());
}

void MacroPage::OnButtonChosen(int position) {
    DUI::CRecordList* events = Events();
    auto* box = window_.GetControlAs<DUI::MComboBox>(kButtonBox);
    DUI::RecordItem item;
    if (!events || !box || !events->GetRecordInfo(events->GetCurSel(), item)) return;
    const macros::MouseButtonChoice* choice =
        macros::MouseButtonOfData(static_cast<int>(box->GetItemData(position)));
    if (!choice) return;
    // The press and release rows are both addressed with the selected row's stamp, so both halves
    // of the click take the chosen button's name and bit before the save.
    events->SetRecordInfo(item.stamp, macroevent::kMousePress, macros::PressText(choice->name), choice->bit);
    events->SetRecordInfo(item.stamp, macroevent::kMouseRelease, macros::ReleaseText(choice->name),
                          choice->bit);
    SaveMacroEvents();
}

void MacroPage::CommitPause() {
    DUI::CRecordList* events = Events();
    auto* field = window_.GetControlAs<DUI::MEdit>(kValueField);
    if (!events || !field) return;
    // The clamped value is written back into the field even when the selected row is not a delay;
    // the row changes only for a delay row, addressed by index.
    const macros::ClampedField clamped = macros::ClampPause(field->GetTitle());
    if (clamped.rewrite) field->SetTitle(std::to_string(clamped.value));
    DUI::RecordItem item;
    const int index = events->GetCurSel();
    if (!events->GetRecordInfo(index, item) || item.type != macroevent::kDelay) return;
    events->SetRecordInfo(index, macros::PauseText(clamped.value), item.type, clamped.value, item.stamp);
    SaveMacroEvents();
}

void MacroPage::OnKeyFieldFocus(bool gained) {
    KeyCapture* capture = window_.key_capture();
    auto* field = window_.GetControlAs<DUI::MEdit>(kValueField);
    if (!capture || !field) return;
    if (gained) {
        // The previous capture is cleared so that an earlier key cannot be committed. Only
        // keyboard events that have a name are kept, and the latest one wins.
        captured_code_ = 0;
        captured_name_.clear();
        field->SetTitle(std::string());
        capture->Start(&window_, KeyCapture::kModeEventKeyEdit, [this](const keys::RawKeyEvent& event) {
            if (event.kind != keys::kRawKindKeyboard || event.name.empty()) return;
            captured_code_ = event.code;
            captured_name_ = event.name;
            if (auto* shown = window_.GetControlAs<DUI::MEdit>(kValueField)) shown->SetTitle(event.name);
        });
        return;
    }
    // Capture always ends here. Without a captured key or a selected row, nothing changes.
    capture->End(&window_);
    DUI::CRecordList* events = Events();
    DUI::RecordItem item;
    if (captured_code_ <= 0 || captured_name_.empty() || !events ||
        !events->GetRecordInfo(events->GetCurSel(), item))
        return;
    events->SetRecordInfo(item.stamp, macroevent::kKeyPress, macros::PressText(captured_name_),
                          captured_code_);
    events->SetRecordInfo(item.stamp, macroevent::kKeyRelease, macros::ReleaseText(captured_name_),
                          captured_code_);
    // After the press and release rows for the stamp are rewritten, the captured key is cleared,
    // so a later commit without a new key changes nothing.
    captured_code_ = 0;
    captured_name_.clear();
    SaveMacroEvents();
}

}  // namespace tarnwick::ui

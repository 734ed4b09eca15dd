// ButtonsPage: the notifications of its controls and the assignments they make.
#include <vector>

#include "app/text_ids.h"
#include "device/key_tables.h"
#include "device/output_report.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_text.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "features/keys/key_function_model.h"
#include "features/keys/virtual_keys.h"
#include "features/macros/macro_capacity.h"
#include "store/macro_record.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/input/key_capture.h"
#include "ui/message_box.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/buttons_page_ids.h"
#include "ui/report_state.h"

namespace tarnwick::ui {
namespace {

// The macro value that Disable saves with a disabled-group row.
constexpr int kDisabledValue = 1;
// Side-specific Shift, Ctrl and Alt: the key field takes them from the toggles, not as keys.
constexpr int kFirstSideModifierKey = keys::vk::kLShift;
// The range is inclusive and tested in OnKeyEvent, so it relies on the side-specific Shift, Ctrl
// and Alt codes lying between these two.
constexpr int kLastSideModifierKey = keys::vk::kRMenu;

// Maps a selector's control id to the key group it assigns. 0 means the control is no selector,
// and OnMessage relies on this, so a selector mapped to a group equal to 0 would never reach
// AssignFromSelector.
int GroupOfSelectorControl(int id) {
    switch (id) {
        case kIdMouseSelector:
            return keygroup::kMouse;
        case kIdMediaSelector:
            return keygroup::kMedia;
        case kIdMacroSelector:
            return keygroup::kMacro;
        case kIdShortcutSelector:
            return keygroup::kShortcut;
        case kIdDpiSelector:
            return keygroup::kDpi;
        case kIdSpecialSelector:
            return keygroup::kSpecial;
        default:
            return 0;
    }
}

}  // namespace

// Returns true when the page handled the notification and false to let the main window try it.
// Focus and edit-done notifications are sorted out first, then clicks, and any other code is
// refused.
bool ButtonsPage::OnMessage(int id, int code, std::intptr_t value) {
    if (code == DUI::kNotifyFocusGained || code == DUI::kNotifyEditDone) {
        if (id == kIdKeyField) {
            OnKeyFieldFocus(code == DUI::kNotifyFocusGained);
            return true;
        }
        if (id == kIdRepeatFirstField || id == kIdRepeatSecondField) {
            // Focus gained on a repeat field is taken but does nothing; only leaving the field
            // bounds its text.
            if (code == DUI::kNotifyEditDone) BoundRepeatField(id);
            return true;
        }
        return false;
    }
    if (code != DUI::kNotifyClick) return false;
    // Selector clicks are checked before the switch because six control ids share one handler.
    if (GroupOfSelectorControl(id) != 0) {
        AssignFromSelector(id);
        return true;
    }
    switch (id) {
        case kIdButtonList:
        case kIdKeyPicture:
            // Both hold the model's buttons in description order: a position is the same button.
            SelectButton(static_cast<int>(value));
            return true;
        case kIdKeyPanelButton:
            OpenKeyPanel();
            return true;
        case kIdRepeatPanelButton:
            OpenRepeatPanel();
            return true;
        case kIdDisableButton:
            Disable();
            return true;
        case kIdResetButton:
            ResetSelected();
            return true;
        case kIdResetAllButtons:
            ResetAll();
            return true;
        case kIdKeyPanelClose:
        case kIdRepeatPanelClose:
            HidePanels();
            return true;
        case kIdKeyPanelApply:
            ApplyKeyPanel();
            return true;
        case kIdRepeatPanelApply:
            ApplyRepeatPanel();
            return true;
        case kIdCtrlToggle:
        case kIdWinToggle:
        case kIdAltToggle:
        case kIdShiftToggle:
            return true;  // a toggle only changes its own state
        default:
            return false;
    }
}

// ---- Common steps ----

bool ButtonsPage::RefuseProtected() {
    // Callers stop when this returns true, so no protected button is ever stored, sent or given a
    // panel.
    if (!keys::IsProtectedButton(selected_key_)) return false;
    Notice(text::kButtonAssignmentCaption, window_.Text(text::kFirstButtonLocked));
    return true;
}

void ButtonsPage::Notice(int caption, const std::string& message) {
    // The lambda lets the message box look up its own button texts in the current language.
    ShowMessageBox(&window_, window_.Text(caption), message, kButtonsNotice,
                   [this](int number) { return window_.Text(number); });
}

bool ButtonsPage::Ask(int caption, int question) {
    // Any answer other than OK counts as no, including closing the box.
    return ShowMessageBox(&window_, window_.Text(caption), window_.Text(question), kButtonsQuestion,
                          [this](int number) { return window_.Text(number); }) == DUI::kIdOk;
}

KeyFunction ButtonsPage::NewRow(int group, int value, int value2, const std::string& description) const {
    KeyFunction row;
    // The profile comes from the worker's shared state through an atomic load, so it matches the
    // profile the worker writes. Every row uses the default Fn layer and the selected button.
    row.profile = window_.engine().worker().context().state.active_profile.load();
    row.fn_layer = kDefaultFnLayer;
    row.key_code = selected_key_;
    row.macro_type = group;
    row.macro_value = value;
    row.macro_value2 = value2;
    row.macro_desc = description;
    return row;
}

bool ButtonsPage::Save(const KeyFunction& row) {
    // A result of 0 or less counts as not stored, and the button's description is then left
    // unchanged.
    if (window_.engine().store().SaveKeyFunction(row) <= 0) return false;
    SetDescription(row.key_code, row.macro_desc);
    return true;
}

void ButtonsPage::ApplyChange() {
    // The worker sends the buttons from the store, so this must follow the Save.
    window_.engine().worker().Queue(task::kWriteButtons);
    window_.ShowSaveTip();
}

// ---- Selectors ----

void ButtonsPage::AssignFromSelector(int id) {
    // The stored row is read before anything changes so that each refusal can put the six
    // selectors back to what is stored. This undoes the choice the user just made in the combo
    // box.
    auto* combo = window_.GetControlAs<DUI::MComboBox2>(id);
    if (!combo) return;
    KeyFunction stored;
    const bool had_row = window_.engine().store().GetKeyFunction(ActiveProfile(), selected_key_, stored);
    const auto restore = [&] { ShowSelectors(had_row ? &stored : nullptr); };
    if (RefuseProtected()) {
        restore();
        return;
    }
    HidePanels();
    const int group = GroupOfSelectorControl(id);
    // The selector item's data is the stored value, for example the macro id in the macro
    // selector, and its title becomes the description.
    const int value = static_cast<int>(combo->GetCurData());
    if (group == keygroup::kMacro) {
        // A macro the mouse cannot hold is refused before anything is stored or sent.
        const macros::MacroFit fit = macros::MacroFitOf(window_.engine().store(), value, window_.variant());
        if (!fit.fits) {
            Notice(text::kMacroTooLongCaption,
                   macros::MacroTooLongMessage([this](int number) { return window_.Text(number); }, fit));
            restore();
            return;
        }
    }
    const KeyFunction row = NewRow(group, value, 0, combo->GetTitle());
    // The selectors are redrawn from the new row only when the store took it.
    if (Save(row)) ShowSelectors(&row);
    // For a macro, the worker is given the selected button before the write task is queued.
    if (group == keygroup::kMacro) window_.engine().worker().SetPendingMacro(selected_key_);
    ApplyChange();
}

// ---- Key panel ----

void ButtonsPage::OpenKeyPanel() {
    if (RefuseProtected()) return;
    // A key captured while the panel was open before is dropped, so Apply never sends it again.
    captured_code_ = 0;
    captured_name_.clear();
    // Only one panel is shown at a time.
    SetShown({kIdRepeatPanel}, false);
    SetShown({kIdKeyPanel}, true);
    ReportState("key-panel");
}

// Losing focus ends the capture and puts the prompt back only when no key was taken. Gaining focus
// empties the field, drops the earlier key and starts a capture whose events come to OnKeyEvent.
void ButtonsPage::OnKeyFieldFocus(bool gained) {
    auto* field = window_.GetControlAs<DUI::MEdit>(kIdKeyField);
    if (!gained) {
        EndKeyCapture();
        if (field && captured_name_.empty()) field->SetTitle(window_.Text(text::kPressAKey));
        return;
    }
    KeyCapture* capture = window_.key_capture();
    if (!capture) return;  // without a capture the field cannot take a key
    captured_code_ = 0;
    captured_name_.clear();
    if (field) field->SetTitle(std::string());
    capturing_ = true;
    capture->Start(&window_, KeyCapture::kModeKeyPageKey,
                   [this](const keys::RawKeyEvent& event) { OnKeyEvent(event); });
}

void ButtonsPage::OnKeyEvent(const keys::RawKeyEvent& event) {
    // Mouse events and keys without a name are ignored, and the key captured earlier stays.
    if (event.kind != keys::kRawKindKeyboard || event.name.empty()) return;
    // Pressing Left Shift alone keeps the key shown; Shift is chosen with its toggle instead.
    if (event.code >= kFirstSideModifierKey && event.code <= kLastSideModifierKey) return;
    captured_code_ = event.code;
    captured_name_ = event.name;
    if (auto* field = window_.GetControlAs<DUI::MEdit>(kIdKeyField)) field->SetTitle(event.name);
}

void ButtonsPage::ApplyKeyPanel() {
    if (RefuseProtected()) return;
    keys::KeyPanelToggles toggles;
    // A toggle control that cannot be found counts as unchecked.
    const auto checked = [this](int id) {
        auto* toggle = window_.GetControlAs<DUI::MButton3>(id);
        return toggle && toggle->GetCheck();
    };
    toggles.ctrl = checked(kIdCtrlToggle);
    toggles.win = checked(kIdWinToggle);
    toggles.alt = checked(kIdAltToggle);
    toggles.shift = checked(kIdShiftToggle);
    // The key text is the captured key's name: the field's prompt is never part of a description.
    const int usage = captured_code_ > 0 ? VirtualKeyToHid(captured_code_) : 0;
    const std::optional<keys::KeyPanelAssignment> assignment =
        keys::ComposeKeyPanel(toggles, captured_code_ > 0 ? captured_name_ : std::string(), usage);
    // When ComposeKeyPanel gives no assignment, nothing is saved or queued and the panel stays
    // open.
    if (!assignment) return;
    // The row holds the usage as its value and the modifier bits as its second value.
    Save(NewRow(keygroup::kKeyboard, assignment->usage, assignment->bits, assignment->description));
    ApplyChange();
}

// ---- Repeat panel ----

void ButtonsPage::OpenRepeatPanel() {
    if (RefuseProtected()) return;
    captured_code_ = 0;
    captured_name_.clear();
    SetShown({kIdKeyPanel}, false);
    // Each opening starts both fields from the fixed shown numbers, not from the stored row.
    for (const auto& [id, number] : {std::pair{kIdRepeatFirstField, keys::kRepeatFirstShown},
                                     std::pair{kIdRepeatSecondField, keys::kRepeatSecondShown}})
        if (auto* field = window_.GetControlAs<DUI::MEdit>(id)) field->SetTitle(std::to_string(number));
    SetShown({kIdRepeatPanel}, true);
}

void ButtonsPage::BoundRepeatField(int id) {
    auto* field = window_.GetControlAs<DUI::MEdit>(id);
    if (!field) return;
    const keys::RepeatField which =
        id == kIdRepeatFirstField ? keys::RepeatField::First : keys::RepeatField::Second;
    // ClampedRepeatText gives a replacement only when the text must be bounded; otherwise the
    // field keeps what was typed.
    if (const std::optional<std::string> bounded = keys::ClampedRepeatText(which, field->GetTitle()))
        field->SetTitle(*bounded);
}

void ButtonsPage::ApplyRepeatPanel() {
    if (RefuseProtected()) return;
    // Bounded here too: Apply can be clicked while a field still has the focus.
    BoundRepeatField(kIdRepeatFirstField);
    BoundRepeatField(kIdRepeatSecondField);
    auto* first = window_.GetControlAs<DUI::MEdit>(kIdRepeatFirstField);
    auto* second = window_.GetControlAs<DUI::MEdit>(kIdRepeatSecondField);
    if (!first || !second) return;
    // The first field gives the row's value and the second field its second value.
    Save(NewRow(keygroup::kRepeat, keys::RepeatFieldNumber(keys::RepeatField::First, first->GetTitle()),
                keys::RepeatFieldNumber(keys::RepeatField::Second, second->GetTitle()),
                window_.Text(text::kRapidFireTitle)));
    ApplyChange();
}

// ---- Disable and resets ----

void ButtonsPage::Disable() {
    // Even when refused, the selectors are redrawn from the store, just as in AssignFromSelector.
    if (RefuseProtected()) {
        KeyFunction stored;
        const bool had_row = window_.engine().store().GetKeyFunction(ActiveProfile(), selected_key_, stored);
        ShowSelectors(had_row ? &stored : nullptr);
        return;
    }
    HidePanels();
    const KeyFunction row = NewRow(keygroup::kDisabled, kDisabledValue, 0, window_.Text(text::kDisable));
    if (Save(row)) ShowSelectors(&row);
    ApplyChange();
}

void ButtonsPage::ResetSelected() {
    // Reset is not checked against the protected button; it only asks for confirmation.
    if (!Ask(text::kResetButtonsCaption, text::kResetButtonsQuestion)) return;
    // Mouse action 0 is not stored: saving it deletes the button's row.
    window_.engine().store().SaveKeyFunction(NewRow(keygroup::kMouse, 0, 0, std::string()));
    SetDescription(selected_key_, DefaultDescription(selected_key_));
    // ShowKeyFunction reads the store again, so with the row deleted the selectors show the
    // button's default.
    ShowKeyFunction();
    ApplyChange();
}

void ButtonsPage::ResetAll() {
    if (!Ask(text::kResetButtonsCaption, text::kResetButtonsQuestion)) return;
    auto* list = window_.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList);
    auto* picture = window_.GetControlAs<DUI::MouseCtrl>(kIdKeyPicture);
    // When either control is missing, nothing is reset, although the user has already confirmed.
    if (!list || !picture) return;
    list->SetSelectItem(0);
    picture->SetSelectItem(0);
    // Both controls go back to position 0, and the selected key becomes the protected key code.
    // The name, selectors and later assignments then refer to that button.
    selected_key_ = keys::kProtectedKeyCode;
    if (auto* name = window_.GetControlAs<DUI::MText>(kIdButtonName)) name->SetTitle(list->GetItemKeyName(0));
    for (int index = 0; index < list->GetItemCount(); ++index) {
        const int key_code = list->GetItemKeyValue(index);
        // Descriptions are set by key value, read from each list position, so every listed button
        // shows its default.
        list->SetItemKeyDesc(key_code, DefaultDescription(key_code));
    }
    // All the active profile's rows are deleted in one call, after the shown descriptions are
    // reset.
    window_.engine().store().DeleteKeyFunctions(ActiveProfile());
    SetShown({kIdFunctionArea}, true);
    ShowKeyFunction();
    ApplyChange();
}

}  // namespace tarnwick::ui

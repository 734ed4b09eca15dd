// MacroPage: recording keys into the selected macro; see macro_page.h. The recorder's rules are
// in features/macros/macro_recorder.h; this part connects it to the key capture and the lists.
#include "app/text_ids.h"
#include "facette/c_record_list.h"
#include "facette/m_button.h"
#include "facette/m_edit.h"
#include "facette/window_thread.h"
#include "features/macros/macro_settings.h"
#include "ui/device_main_dlg.h"
#include "ui/input/activation_key.h"
#include "ui/input/key_capture.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/macro_page_ids.h"

namespace tarnwick::ui {

using namespace macro_ids;

void MacroPage::ToggleRecording() {
    if (SelectedMacro() <= 0 || shown_macro_ != SelectedMacro()) {
        Notice(text::kStartRecording, Text(text::kSelectMacroFirst));
        return;
    }
    if (IsRecording()) {
        // Stopped by Enter or Space on this button: the capture took that key's press.
        StopRecording(CapturedCodeOfActivationKey(window_.KeyInHand()));
        return;
    }
    StartRecording();
}

int MacroPage::ReadDelayRule(int& fixed_pause) {
    auto checked = [this](int id) {
        auto* radio = window_.GetControlAs<DUI::CRadioButton>(id);
        return radio && radio->GetCheck();
    };
    fixed_pause = 0;
    if (checked(kDelayNone)) return macros::kDelayNone;
    if (checked(kDelayRecorded)) return macros::kDelayRecorded;
    if (auto* delay = window_.GetControlAs<DUI::MEdit>(kDelayTime)) {
        if (delay->GetTitle().empty()) delay->SetTitle(macros::kDefaultDelayText);
        fixed_pause = macros::ClampDelayTime(delay->GetTitle()).value;
    }
    return macros::kDelayFixed;
}

void MacroPage::StartRecording() {
    KeyCapture* capture = window_.key_capture();
    if (!capture) {
        Notice(text::kStartRecording, Text(text::kNoKeyCapture));
        return;
    }
    // Said before the recording starts, so the user knows where to type.
    if (!capture->IsGlobal()) Notice(text::kStartRecording, Text(text::kCaptureNotGlobal));
    HideEditor();
    capture->End(&window_);
    int fixed_pause = 0;
    const int rule = ReadDelayRule(fixed_pause);
    // Started by Enter or Space on the button: that key is still down.
    recorder_.Start(rule, fixed_pause, CapturedCodeOfActivationKey(window_.KeyInHand()));
    capture->Start(&window_, KeyCapture::kModeRecord,
                   [this](const keys::RawKeyEvent& event) { OnRecordedKey(event); });
    ApplyRecordButtonTexts();
    SetMacroPageEnabled(false);
}

void MacroPage::OnRecordedKey(const keys::RawKeyEvent& event) {
    DUI::CRecordList* events = Events();
    if (!events || !IsRecording()) return;
    const macros::MacroRecorder::Step step = recorder_.OnKey(event, events->GetEventCount());
    AppendRecorded(step.added);
    if (!step.limit_reached) return;
    StopRecording();
    // Shown once the capture's delivery has returned, so its modal loop does not run inside it.
    std::weak_ptr<bool> alive = alive_;
    DUI::PostToWindowThread([this, alive] {
        if (!alive.expired()) Notice(text::kMacroEventsHeading, Text(text::kEventLimitReached));
    });
}

void MacroPage::AppendRecorded(const std::vector<macros::EventItem>& items) {
    DUI::CRecordList* events = Events();
    for (const macros::EventItem& item : items)
        events->AddString(item.desc, item.type, item.value, item.stamp);
    if (!items.empty()) ShowEntryCount();
}

void MacroPage::StopRecording(int stopping_key) {
    DUI::CRecordList* events = Events();
    if (!events) return;
    // Ended first: a capture may still hand in reports it had, the stopping key's press among them.
    if (KeyCapture* capture = window_.key_capture()) capture->End(&window_);
    if (stopping_key != 0) DropStoppingKey(stopping_key);
    const bool was_recording = IsRecording() || recorder_.IsStopping();
    AppendRecorded(recorder_.Stop(events->GetEventCount()));
    if (!was_recording) return;
    ApplyRecordButtonTexts();
    SaveMacroEvents();
    SetMacroPageEnabled(true);
}

void MacroPage::DropStoppingKey(int code) {
    // Its release comes after the capture ended: kept, the press would be a key the mouse never
    // lets go when it plays the macro.
    DUI::CRecordList* events = Events();
    const int withdrawn = recorder_.WithdrawLastPress(code);
    for (int i = 0; i < withdrawn && events->GetItemCount() > 0; ++i)
        events->DeleteItem(events->GetItemCount() - 1);
    if (withdrawn > 0) ShowEntryCount();
}

}  // namespace tarnwick::ui

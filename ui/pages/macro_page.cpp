// MacroPage: construction, layout, texts and the routing of its notifications; see macro_page.h.
#include "ui/pages/macro_page.h"

#include "app/text_ids.h"
#include "facette/c_record_list.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_text.h"
#include "facette/macro_list.h"
#include "features/macros/macro_settings.h"
#include "ui/device_main_dlg.h"
#include "ui/input/key_capture.h"
#include "ui/message_box.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/pages/page_table.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

using namespace macro_ids;

// Three columns right of the tab column: macros, events, recording and settings with the editor.
// Window coordinates at the design height (788).
constexpr Placement kPlaces[] = {
    {kPageBackground, {216, 108, 1285, 680}},   {kTitle, {231, 62, 900, 104}},
    {kListHeading, {231, 116, 471, 146}},       {kMacroList, {231, 152, 471, 616}},
    {kNewMacro, {231, 628, 346, 664}},          {kDeleteMacro, {356, 628, 471, 664}},
    {kEventsHeading, {501, 116, 921, 146}},     {kListBackground, {501, 152, 921, 596}},
    {kColumnNumber, {513, 152, 571, 180}},      {kColumnType, {571, 152, 691, 180}},
    {kColumnEvent, {691, 152, 921, 180}},       {kEventList, {505, 184, 917, 592}},
    {kEntryCount, {501, 598, 921, 622}},        {kInsertMenu, {501, 628, 631, 664}},
    {kDeleteEvent, {641, 628, 771, 664}},       {kClearEvents, {781, 628, 921, 664}},
    {kRecord, {951, 116, 1130, 152}},           {kDelayHeading, {951, 168, 1270, 196}},
    {kDelayNone, {951, 200, 1270, 228}},        {kDelayRecorded, {951, 230, 1270, 258}},
    {kDelayFixed, {951, 260, 1090, 288}},       {kDelayTime, {1095, 260, 1175, 288}},
    {kDelayUnit, {1180, 260, 1230, 288}},       {kPlayHeading, {951, 304, 1270, 332}},
    {kPlayMode1, {951, 336, 1270, 364}},        {kPlayMode2, {951, 366, 1270, 394}},
    {kPlayCount, {951, 396, 1090, 424}},        {kPlayTimes, {1095, 396, 1175, 424}},
    {kEditorBackground, {951, 444, 1270, 664}}, {kKindLabel, {966, 460, 1060, 490}},
    {kKindBox, {1065, 460, 1255, 490}},         {kValueLabel, {966, 504, 1060, 534}},
    {kValueField, {1065, 504, 1255, 534}},      {kButtonBox, {1065, 504, 1255, 534}},
    {kMoveUp, {1065, 552, 1093, 580}},          {kMoveDown, {1103, 552, 1131, 580}},
};

// ApplyTexts sets each listed control's font name and its text from the number.
constexpr FixedText kTitles[] = {
    {kTitle, text::kMacroPageTitle},
    {kListHeading, text::kMacroListHeading},
    {kNewMacro, text::kNewMacro},
    {kDeleteMacro, text::kDelete},
    {kEventsHeading, text::kMacroEventsHeading},
    {kColumnNumber, text::kColumnNumber},
    {kColumnType, text::kColumnType},
    {kColumnEvent, text::kColumnEvent},
    {kInsertMenu, text::kInsert},
    {kDeleteEvent, text::kDeleteEvent},
    {kClearEvents, text::kClearEvents},
    {kDelayHeading, text::kDelayHeading},
    {kDelayNone, text::kNoDelay},
    {kDelayRecorded, text::kRecordedDelay},
    {kDelayFixed, text::kFixedDelay},
    {kPlayHeading, text::kPlaybackHeading},
    {kPlayMode1, text::kRepeatWhileHeld},
    {kPlayMode2, text::kRepeatUntilPressed},
    {kPlayCount, text::kPlayCount},
    {kKindLabel, text::kEventKindLabel},
    {kValueLabel, text::kEventValueLabel},
};

// The controls recording disables (the record button stays usable).
constexpr int kRecordingDisables[] = {
    kMacroList,   kNewMacro,       kDeleteMacro,      kEventList, kInsertMenu,    kDeleteEvent,
    kClearEvents, kListBackground, kEditorBackground, kDelayNone, kDelayRecorded, kDelayFixed,
    kDelayTime,   kPlayMode1,      kPlayMode2,        kPlayCount, kPlayTimes,     kKindBox,
    kValueField,  kButtonBox,      kMoveUp,           kMoveDown,
};

// ApplyRecordButtonTexts swaps between these two icons according to the recording state.
constexpr char kRecordIcon[] = "icon/icon_rec.png";
constexpr char kStopRecordIcon[] = "icon/icon_stop_rec.png";

}  // namespace

// The recorder's time source is a lambda that calls clock_ each time it is used, so a later
// SetClock replaces the clock without rebuilding the recorder.
MacroPage::MacroPage(DeviceMainDlg& window)
    : window_(window),
      clock_(macros::MacroRecorder::SteadyClock()),
      recorder_(window.variant(), [this] { return clock_(); }) {}

// Ends any key capture tied to the window when the page goes away.
MacroPage::~MacroPage() {
    if (KeyCapture* capture = window_.key_capture()) capture->End(&window_);
}

void MacroPage::SetClock(macros::MacroRecorder::Clock clock) {
    clock_ = std::move(clock);
}

std::string MacroPage::Text(int number) const {
    return window_.Text(number);
}

// Shows a message box with notice buttons; the callback resolves button text numbers through Text.
void MacroPage::Notice(int caption, const std::string& message) {
    ShowMessageBox(&window_, Text(caption), message, kButtonsNotice,
                   [this](int number) { return Text(number); });
}

// ---- Creation ----

void MacroPage::Create() {
    DUI::MControl* page = window_.GetControl(kIdMacroPage);
    if (!page) return;
    window_.CreateArea(page, "MPicture", kPageBackground, DUI::Rect{}, "img_area_bkg.png");
    if (auto* title = dynamic_cast<DUI::MText*>(window_.CreateArea(page, "MText", kTitle, DUI::Rect{}))) {
        // The title uses the title font size and a font width of 600.
        title->SetFont(kTitleFontSize);
        title->SetFontWidth(600);
    }
    // The columns are created first and the editor last; CreateEditor hides the editor once its
    // controls exist.
    CreateListColumn(page);
    CreateEventColumn(page);
    CreateSettingsColumn(page);
    CreateEditor(page);
}

void MacroPage::CreateListColumn(DUI::MControl* page) {
    window_.CreateArea(page, "MText", kListHeading, DUI::Rect{});
    if (auto* list = dynamic_cast<DUI::MacroList*>(
            window_.CreateArea(page, "MacroList", kMacroList, DUI::Rect{}, "img_list_bkg.png")))
        list->SetEditImage("btn_more.png");
    window_.CreateArea(page, "MButton", kNewMacro, DUI::Rect{}, "img_button.png");
    window_.CreateArea(page, "MButton", kDeleteMacro, DUI::Rect{}, "img_button.png");
}

void MacroPage::CreateEventColumn(DUI::MControl* page) {
    window_.CreateArea(page, "MText", kEventsHeading, DUI::Rect{});
    window_.CreateArea(page, "MPicture", kListBackground, DUI::Rect{}, "img_area_content.png");
    // The three column headings are drawn dim; Layout lines up the event list's columns with them.
    for (int id : {kColumnNumber, kColumnType, kColumnEvent})
        if (auto* heading = dynamic_cast<DUI::MText*>(window_.CreateArea(page, "MText", id, DUI::Rect{})))
            heading->SetTextColor(DUI::skin::kTextDim);
    if (auto* events = dynamic_cast<DUI::CRecordList*>(
            window_.CreateArea(page, "CRecordList", kEventList, DUI::Rect{}, "icon/icon_list.png"))) {
        events->SetRowImage("img_list_bkg.png");
        events->SetMoreImage("btn_more.png");
    }
    // The entry count is small, right-aligned and dim; ShowEntryCount writes its text.
    if (auto* count =
            dynamic_cast<DUI::MText*>(window_.CreateArea(page, "MText", kEntryCount, DUI::Rect{}))) {
        count->SetFont(12);
        count->SetAlignment(DUI::kAlignRight);
        count->SetTextColor(DUI::skin::kTextDim);
    }
    window_.CreateArea(page, "MButton", kInsertMenu, DUI::Rect{}, "img_button.png");
    window_.CreateArea(page, "MButton", kDeleteEvent, DUI::Rect{}, "img_button.png");
    window_.CreateArea(page, "MButton", kClearEvents, DUI::Rect{}, "img_button.png");
}

void MacroPage::CreateSettingsColumn(DUI::MControl* page) {
    if (auto* record = dynamic_cast<DUI::CIconButton*>(
            window_.CreateArea(page, "CIconButton", kRecord, DUI::Rect{}, "img_button.png")))
        record->SetIcon(kRecordIcon);
    window_.CreateArea(page, "MText", kDelayHeading, DUI::Rect{});
    // Sharing a group makes the three delay radios exclusive.
    for (int id : {kDelayNone, kDelayRecorded, kDelayFixed})
        if (auto* radio =
                dynamic_cast<DUI::CRadioButton*>(window_.CreateArea(page, "CRadioButton", id, DUI::Rect{})))
            radio->SetGroup(kDelayGroup);
    if (auto* delay = dynamic_cast<DUI::MEdit*>(
            window_.CreateArea(page, "MEdit", kDelayTime, DUI::Rect{}, "img_edit.png"))) {
        delay->SetLimitText(macros::kDelayFieldDigits);
        delay->SetNumberOnly(true);
        delay->SetTitle(macros::kDefaultDelayText);
        // Disabled at first because recorded delay is the default choice; only fixed delay enables
        // it.
        delay->SetEnabled(false);
    }
    if (auto* unit = dynamic_cast<DUI::MText*>(window_.CreateArea(page, "MText", kDelayUnit, DUI::Rect{})))
        unit->SetTitle("ms");
    window_.CreateArea(page, "MText", kPlayHeading, DUI::Rect{});
    for (int id : {kPlayMode1, kPlayMode2, kPlayCount})
        if (auto* radio =
                dynamic_cast<DUI::CRadioButton*>(window_.CreateArea(page, "CRadioButton", id, DUI::Rect{})))
            radio->SetGroup(kPlayGroup);
    if (auto* times = dynamic_cast<DUI::MEdit*>(
            window_.CreateArea(page, "MEdit", kPlayTimes, DUI::Rect{}, "img_edit.png"))) {
        times->SetLimitText(macros::kPlayTimesFieldDigits);
        times->SetNumberOnly(true);
        times->SetTitle(macros::kDefaultPlayTimesText);
    }
    // The default choices: recorded delay and play count, so the play times field starts enabled
    // and the delay field disabled.
    if (auto* recorded = window_.GetControlAs<DUI::CRadioButton>(kDelayRecorded)) recorded->SetCheck(true);
    if (auto* count = window_.GetControlAs<DUI::CRadioButton>(kPlayCount)) count->SetCheck(true);
}

void MacroPage::CreateEditor(DUI::MControl* page) {
    window_.CreateArea(page, "MPicture", kEditorBackground, DUI::Rect{}, "img_area_content.png");
    window_.CreateArea(page, "MText", kKindLabel, DUI::Rect{});
    window_.CreateArea(page, "MComboBox", kKindBox, DUI::Rect{}, "img_combobox.png");
    window_.CreateArea(page, "MText", kValueLabel, DUI::Rect{});
    if (auto* value = dynamic_cast<DUI::MEdit*>(
            window_.CreateArea(page, "MEdit", kValueField, DUI::Rect{}, "img_edit.png")))
        value->SetLimitText(kValueFieldDigits);
    // The button box shares the value field's rectangle in kPlaces.
    window_.CreateArea(page, "MComboBox", kButtonBox, DUI::Rect{}, "img_combobox.png");
    window_.CreateArea(page, "MButton", kMoveUp, DUI::Rect{}, "img_recorditem_up.png");
    window_.CreateArea(page, "MButton", kMoveDown, DUI::Rect{}, "img_recorditem_down.png");
    // The editor stays hidden until an event is opened.
    HideEditor();
}

// x never changes; y is scaled from kBandHeight down, as y' = kBandHeight + (y - kBandHeight) *
// scale, truncated. At 1.2, a control 100 px below the band moves to 120 px below it.
void MacroPage::Layout(int /*w*/, int /*h*/, double vertical_scale) {
    auto scaled = [vertical_scale](int y) {
        return kBandHeight + static_cast<int>((y - kBandHeight) * vertical_scale);
    };
    for (const Placement& placed : kPlaces) {
        DUI::MControl* control = window_.GetControl(placed.id);
        if (!control) continue;
        const int top = scaled(placed.rect.top);
        // Rows keep their height; lists and panels stretch with the window.
        const bool stretches = placed.id == kMacroList || placed.id == kEventList ||
                               placed.id == kListBackground || placed.id == kEditorBackground ||
                               placed.id == kPageBackground;
        // Fixed rows keep their design height: the new Macro button stays 36 high, and only its
        // top moves.
        const int bottom = stretches ? scaled(placed.rect.bottom) : top + placed.rect.Height();
        control->SetRect(DUI::Rect{placed.rect.left, top, placed.rect.right, bottom});
    }
    // The list draws its columns under their headings.
    DUI::CRecordList* events = Events();
    if (!events) return;
    auto column = [this, events](int id) {
        DUI::MControl* heading = window_.GetControl(id);
        // A missing heading gives column offset 0.
        return heading ? heading->GetRect().left - events->GetRect().left : 0;
    };
    events->SetColumns(column(kColumnNumber), column(kColumnType), column(kColumnEvent));
}

// ---- Texts ----

void MacroPage::ApplyTexts() {
    for (const FixedText& fixed : kTitles)
        if (auto* control = window_.GetControlAs<DUI::MControlFont>(fixed.id)) {
            control->SetFontName(window_.font_name());
            control->SetTitle(Text(fixed.number));
        }
    ApplyRecordButtonTexts();
    if (auto* buttons = window_.GetControlAs<DUI::MComboBox>(kButtonBox)) {
        // The list is rebuilt with the translated names, and the previous index is selected again.
        const int selected = buttons->GetCurSel();
        buttons->DeleteAllItems();
        for (const macros::MouseButtonChoice& choice : macros::MouseButtonChoices())
            buttons->AddItem(Text(choice.text), choice.data);
        buttons->SetCurSel(selected);
    }
    // The editor's kind texts are applied again only when editor_kind_ is non-zero.
    if (editor_kind_ != 0) SetEditorKind(editor_kind_);
    if (DUI::CRecordList* events = Events())
        events->SetKindTexts(Text(text::kKindDelay), Text(text::kKindKey), Text(text::kKindMouseButton));
    // The entry count text is composed again in the new language.
    ShowEntryCount();
}

void MacroPage::ApplyRecordButtonTexts() {
    auto* record = window_.GetControlAs<DUI::CIconButton>(kRecord);
    if (!record) return;
    record->SetFontName(window_.font_name());
    record->SetTitle(Text(IsRecording() ? text::kStopRecording : text::kStartRecording));
    record->SetIcon(IsRecording() ? kStopRecordIcon : kRecordIcon);
}

// ---- Routing ----

bool MacroPage::OnMessage(int id, int code, std::intptr_t value) {
    // Each listed id returns true, even for codes it ignores, so those notifications stop here;
    // every other id goes to OnEditorMessage.
    switch (id) {
        case kMacroList:
            if (code == DUI::kNotifyClick) ShowMacro(SelectedMacro());
            if (code == DUI::kNotifyMenu) ShowMacroMenu();
            if (code == DUI::kNotifyEditDone) CommitMacroName();
            return true;
        case kEventList:
            // For the event list, value is the clicked row, cast to int.
            if (code == DUI::kNotifyClick) OpenEditor(static_cast<int>(value));
            if (code == DUI::kNotifyItemMenu) ShowEventMenu();
            return true;
        case kNewMacro:
            if (code == DUI::kNotifyClick) NewMacro();
            return true;
        case kDeleteMacro:
            if (code == DUI::kNotifyClick) DeleteSelectedMacro();
            return true;
        case kInsertMenu:
            if (code == DUI::kNotifyClick) ShowInsertMenu();
            return true;
        case kDeleteEvent:
            if (code == DUI::kNotifyClick) DeleteSelectedEvent();
            return true;
        case kClearEvents:
            if (code == DUI::kNotifyClick) ClearAllEvents();
            return true;
        case kRecord:
            if (code == DUI::kNotifyClick) ToggleRecording();
            return true;
        case kDelayNone:
        case kDelayRecorded:
        case kDelayFixed:
            if (code == DUI::kNotifyClick) OnDelayRadio(id);
            return true;
        case kPlayMode1:
        case kPlayMode2:
        case kPlayCount:
            if (code == DUI::kNotifyClick) OnPlayRadio(id);
            return true;
        case kDelayTime:
        case kPlayTimes:
            // The number fields commit only when editing ends, not on each keystroke.
            if (code == DUI::kNotifyEditDone) CommitField(id);
            return true;
        default:
            return OnEditorMessage(id, code, value);
    }
}

// Menu choices arrive as window messages, with the command in wparam; the three menu messages set
// result to 0 and return true.
bool MacroPage::OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t /*lparam*/, intptr_t& result) {
    const int command = static_cast<int>(wparam);
    switch (message) {
        case kMsgMacroListMenu:
            if (command == kImportMacro) ImportMacro();
            if (command == kExportMacro) ExportMacro();
            if (command == kImportMacros) ImportMacros();
            if (command == kExportMacros) ExportMacros();
            break;
        case kMsgMacroInsertMenu:
            InsertMacroAction(command);
            break;
        case kMsgEventListMenu:
            OnEventCommand(command);
            break;
        default:
            return false;
    }
    result = 0;
    return true;
}

void MacroPage::Refresh(DevicePage page) {
    if (page == DevicePage::Macros) FillMacroList();
}

void MacroPage::CloseTransient() {
    // A running recording stops before the page is left, and a macro name edit is ended with true.
    if (IsRecording()) StopRecording();
    if (auto* list = window_.GetControlAs<DUI::MacroList>(kMacroList)) list->EndEdit(true);
}

// Besides the page's own controls, the tab strip and the profile button are disabled, so the page
// cannot be left while they are off.
void MacroPage::SetMacroPageEnabled(bool on) {
    for (int id : {kIdTabs, kIdProfileButton})
        if (DUI::MControl* control = window_.GetControl(id)) control->SetEnabled(on);
    for (int id : kRecordingDisables)
        if (DUI::MControl* control = window_.GetControl(id)) control->SetEnabled(on);
    // Disabling stops here; enabling goes on to restore the two fields' own rule.
    if (!on) return;
    // The two number fields follow their radios, as when the macro was shown.
    auto checked = [this](int id) {
        auto* radio = window_.GetControlAs<DUI::CRadioButton>(id);
        return radio && radio->GetCheck();
    };
    // The delay field is enabled only when fixed delay is checked, and the times field only when
    // play count is.
    if (DUI::MControl* delay = window_.GetControl(kDelayTime)) delay->SetEnabled(checked(kDelayFixed));
    if (DUI::MControl* times = window_.GetControl(kPlayTimes)) times->SetEnabled(checked(kPlayCount));
}

}  // namespace tarnwick::ui

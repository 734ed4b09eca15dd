// ButtonsPage: construction, layout, texts and what the page shows; the assignments are in
// buttons_page_actions.cpp.
#include "ui/pages/buttons_page.h"

#include <algorithm>
#include <vector>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "base/number_text.h"
#include "device/worker/device_worker.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_text.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "features/keys/key_function_model.h"
#include "features/keys/selector_items.h"
#include "features/macros/macro_display_name.h"
#include "store/macro_record.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/input/key_capture.h"
#include "ui/pages/buttons_page_ids.h"
#include "ui/pages/page_table.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

using keys::Selector;

// Ties each selector kind to its combo box id and to the text id of the label drawn to its left.
struct SelectorControl {
    Selector selector;
    int id;
    int label;
};
// The order here is the top-to-bottom order in which LayoutFunctionArea stacks the rows. It also
// drives every loop over the selectors, where FillSelectors skips Macro.
constexpr SelectorControl kSelectorControls[] = {
    {Selector::Mouse, kIdMouseSelector, text::kMouseFunctionsLabel},
    {Selector::Media, kIdMediaSelector, text::kMediaLabel},
    {Selector::Macro, kIdMacroSelector, text::kMacroLabel},
    {Selector::Shortcut, kIdShortcutSelector, text::kShortcutLabel},
    {Selector::Dpi, kIdDpiSelector, text::kDpiLabel},
    {Selector::Special, kIdSpecialSelector, text::kSpecialLabel},
};

// The three buttons under the selectors: id, title, label.
struct PanelButton {
    int id;
    // title is the text on the button face and label the text to its left; both are text ids
    // looked up in the current language.
    int title;
    int label;
};
constexpr PanelButton kPanelButtons[] = {
    {kIdKeyPanelButton, text::kSettings, text::kKeyboardKey},
    {kIdRepeatPanelButton, text::kSettings, text::kRapidFireTitle},
    {kIdDisableButton, text::kDisable, text::kDisable},
};

// ApplyTitles gives each id the text of its text id on every language change. Both panels' Apply
// buttons share one text.
constexpr FixedText kTitles[] = {
    {kIdKeyPageCaption, text::kKeyPageTitle},
    {kIdFunctionCaption, text::kKeyFunctionCaption},
    {kIdResetAllButtons, text::kResetAllButtons},
    {kIdKeyPanelTitle, text::kKeyboardKey},
    {kIdKeyPanelApply, text::kApply},
    {kIdRepeatPanelTitle, text::kRapidFireTitle},
    {kIdRepeatSecondLabel, text::kRepeatCountLabel},
    {kIdRepeatFirstLabel, text::kRepeatIntervalLabel},
    {kIdRepeatHint, text::kRepeatRangeHint},
    {kIdRepeatPanelApply, text::kApply},
};
// Both panel close buttons share a single tooltip text.
constexpr FixedText kTooltips[] = {
    {kIdResetButton, text::kResetButtonTooltip},
    {kIdKeyPanelClose, text::kPanelCloseTooltip},
    {kIdRepeatPanelClose, text::kPanelCloseTooltip},
};

// The toggles carry the modifiers' own names in every language.
constexpr std::pair<int, const char*> kToggles[] = {
    {kIdCtrlToggle, "Ctrl"}, {kIdWinToggle, "Win"}, {kIdAltToggle, "Alt"}, {kIdShiftToggle, "Shift"}};

// Placeholder buttons before a model description arrives: key codes and descriptions.
constexpr std::pair<int, int> kPlaceholders[] = {
    {0, text::kLeftClick}, {2, text::kRightClick}, {1, text::kMiddleClick},
    {3, text::kForward},   {4, text::kBack},       {7, text::kLightingSwitch},
};

// Geometry (window coordinates at the designed 1300 x 788; heights follow the vertical scale).
constexpr int kMargin = 15;
// Every constant here is in pixels. Only kListTop, kRowPitch and kPanelTop are multiplied by the
// vertical scale; the rest keep their size at any scale.
constexpr int kCaptionHeight = 46;
constexpr int kListWidth = 220;
constexpr int kPageTop = 38;  // below the band, clear of the frame's battery indicator
constexpr int kListTop = 100;
constexpr int kGap = 20;
constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 420;
constexpr int kPictureRight = 40;
// kPanelWidth equals kPictureWidth, and LayoutPanels starts the panels at the picture's left edge,
// so a panel covers the picture's full width.
constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 200;
constexpr int kPanelTop = 325;  // panels lie over the picture's lower part, below the markers
constexpr int kRowHeight = 34;
constexpr int kRowPitch = 46;
// The labels left of the selectors take the width of the longest label in the current language
// (with the 8-pixel gap the label keeps from the face), within these bounds; the faces get the rest.
constexpr int kMinSelectorLabelWidth = 60;
// With a widest label of 100 the width is 100 + 12 = 112. A widest label of 160 gives 172, which
// is cut to 150, and a widest of 20 gives 32, which is raised to 60.
constexpr int kMaxSelectorLabelWidth = 150;
constexpr int kSelectorLabelGap = 12;
constexpr int kResetAllWidth = 200;
constexpr int kImageButton = 28;
constexpr int kApplyWidth = 120;
constexpr int kToggleGap = 10;
// LayoutPanels indexes kToggles from 0 to kToggleCount - 1, so this must equal the number of
// entries in kToggles, which is four.
constexpr int kToggleCount = 4;
constexpr int kFieldWidth = 100;

}  // namespace

// The page holds a reference to the window and reaches every control, text, store and description
// through it.
ButtonsPage::ButtonsPage(DeviceMainDlg& window) : window_(window) {}

// Stops a key capture that is still running, so it does not outlast the page.
ButtonsPage::~ButtonsPage() {
    EndKeyCapture();
}

// ---- Construction ----

void ButtonsPage::Create() {
    // Without the inner area nothing is created, and every later lookup by id simply finds no
    // control.
    DUI::MControl* inner = window_.GetControl(kIdButtonsInner);
    if (!inner) return;
    window_.CreateArea(inner, "MPicture", kIdKeyPageBackground, DUI::Rect{}, "img_area_bkg.png");
    window_.CreateArea(inner, "MPicture", kIdKeyPageCaptionBand, DUI::Rect{}, "img_area_caption.png");
    if (auto* caption =
            dynamic_cast<DUI::MText*>(window_.CreateArea(inner, "MText", kIdKeyPageCaption, DUI::Rect{})))
        caption->SetFont(17);
    window_.CreateArea(inner, "MPicture", kIdButtonListBackground, DUI::Rect{}, "img_area_content.png");
    window_.CreateArea(inner, "MouseKeyCtrl", kIdButtonList, DUI::Rect{}, "img_list_bkg.png");
    window_.CreateArea(inner, "MButton", kIdResetAllButtons, DUI::Rect{}, "img_button.png");
    window_.CreateArea(inner, "MouseCtrl", kIdKeyPicture, DUI::Rect{}, "img_key_bkg.png");
    // The function area and both panels are children of inner, created after the picture; the
    // panels are positioned over the picture.
    CreateFunctionArea(inner);
    CreateKeyPanel(inner);
    CreateRepeatPanel(inner);
    // The selector items must exist before the selection below is set, or SetCurSel(0) would have
    // nothing to pick.
    FillSelectors();
    // The DPI and special selectors have no resting item; they start at their first one.
    for (int id : {kIdDpiSelector, kIdSpecialSelector})
        if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(id)) combo->SetCurSel(0);
    // Until a model description arrives, FillButtons lists the placeholder buttons.
    FillButtons();
    // The panels start hidden, with the toggles cleared and the repeat fields at their default
    // values.
    HidePanels();
}

void ButtonsPage::CreateFunctionArea(DUI::MControl* inner) {
    DUI::MControl* area =
        window_.CreateArea(inner, "MPicture", kIdFunctionArea, DUI::Rect{}, "img_area2.png");
    // If the area cannot be created, none of its caption, reset button, name or selectors exist.
    if (!area) return;
    if (auto* caption =
            dynamic_cast<DUI::MText*>(window_.CreateArea(area, "MText", kIdFunctionCaption, DUI::Rect{})))
        caption->SetFont(16);
    window_.CreateArea(area, "CImageButton", kIdResetButton, DUI::Rect{}, "btn_reset.png");
    if (auto* name = dynamic_cast<DUI::MText*>(window_.CreateArea(area, "MText", kIdButtonName, DUI::Rect{})))
        name->SetTextColor(DUI::skin::kAccent);
    // The six combo boxes come first and the three panel buttons follow, all as children of the
    // function area.
    for (const SelectorControl& selector : kSelectorControls)
        window_.CreateArea(area, "MComboBox2", selector.id, DUI::Rect{}, "img_combobox.png");
    for (const PanelButton& button : kPanelButtons)
        window_.CreateArea(area, "MButton2", button.id, DUI::Rect{}, "img_button2.png");
}

void ButtonsPage::CreateKeyPanel(DUI::MControl* inner) {
    DUI::MControl* panel =
        window_.CreateArea(inner, "MPicture", kIdKeyPanel, DUI::Rect{}, "img_area_bkg.png");
    // Each panel's controls are children of the panel, so showing or hiding the panel covers them
    // all.
    if (!panel) return;
    window_.CreateArea(panel, "CImageButton", kIdKeyPanelClose, DUI::Rect{}, "btn_close.png");
    window_.CreateArea(panel, "MText", kIdKeyPanelTitle, DUI::Rect{});
    if (auto* field = dynamic_cast<DUI::MEdit*>(
            window_.CreateArea(panel, "MEdit", kIdKeyField, DUI::Rect{}, "img_edit.png")))
        // The captured key writes it, typing does not; modifiers come from the toggles.
        field->SetKeyField(true, DUI::MEdit::KeyFieldEnd::NonModifier);
    for (const auto& [id, name] : kToggles)
        if (auto* toggle = dynamic_cast<DUI::MButton3*>(
                window_.CreateArea(panel, "MButton3", id, DUI::Rect{}, "img_button.png")))
            toggle->SetTitle(name);
    window_.CreateArea(panel, "MButton", kIdKeyPanelApply, DUI::Rect{}, "img_button.png");
}

void ButtonsPage::CreateRepeatPanel(DUI::MControl* inner) {
    DUI::MControl* panel =
        window_.CreateArea(inner, "MPicture", kIdRepeatPanel, DUI::Rect{}, "img_area_bkg.png");
    if (!panel) return;
    window_.CreateArea(panel, "MText", kIdRepeatPanelTitle, DUI::Rect{});
    window_.CreateArea(panel, "MText", kIdRepeatSecondLabel, DUI::Rect{});
    window_.CreateArea(panel, "MText", kIdRepeatFirstLabel, DUI::Rect{});
    for (int id : {kIdRepeatSecondField, kIdRepeatFirstField})
        if (auto* field = dynamic_cast<DUI::MEdit*>(
                window_.CreateArea(panel, "MEdit", id, DUI::Rect{}, "img_edit.png"))) {
            // Both repeat fields accept digits only, at most three of them.
            field->SetNumberOnly(true);
            field->SetLimitText(3);
        }
    if (auto* hint =
            dynamic_cast<DUI::MText*>(window_.CreateArea(panel, "MText", kIdRepeatHint, DUI::Rect{}))) {
        hint->SetFont(12);
        hint->SetTextColor(DUI::skin::kTextDim);
    }
    window_.CreateArea(panel, "MButton", kIdRepeatPanelApply, DUI::Rect{}, "img_button.png");
    window_.CreateArea(panel, "CImageButton", kIdRepeatPanelClose, DUI::Rect{}, "btn_close.png");
}

// ---- Layout ----

void ButtonsPage::Layout(int w, int h, double vertical_scale) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    // The page starts 1 pixel plus the tab column plus a margin from the left, to the right of the
    // tabs.
    const int left = 1 + kTabColumnWidth + kMargin;
    const int top = kBandHeight + kPageTop;
    const int bottom = h - kBandHeight - 10;
    place(kIdKeyPageBackground, DUI::Rect{left, top, w - kMargin, bottom});
    place(kIdKeyPageCaptionBand, DUI::Rect{left, top, w - kMargin, top + kCaptionHeight});
    place(kIdKeyPageCaption, DUI::Rect{left + kGap, top, left + 600, top + kCaptionHeight});

    const int list_left = left + kGap;
    // The list top scales with the window height. At a scale of 0.9 it sits 90 pixels below the
    // band instead of 100.
    const int list_top = kBandHeight + static_cast<int>(kListTop * vertical_scale);
    // The Reset All row sits 14 pixels above the page bottom, and the list stops 16 pixels above
    // it.
    const int reset_top = bottom - 14 - kRowHeight;
    place(kIdButtonListBackground,
          DUI::Rect{list_left - 8, list_top - 8, list_left + kListWidth + 8, reset_top - 8});
    place(kIdButtonList, DUI::Rect{list_left, list_top, list_left + kListWidth, reset_top - 16});
    place(kIdResetAllButtons,
          DUI::Rect{list_left, reset_top, list_left + kResetAllWidth, reset_top + kRowHeight});

    // The picture is pinned 40 pixels from the right edge with a fixed width; the function area
    // fills the gap between the list and the picture, less 10 pixels.
    const int picture_left = w - kPictureRight - kPictureWidth;
    place(kIdKeyPicture,
          DUI::Rect{picture_left, list_top, picture_left + kPictureWidth, list_top + kPictureHeight});
    LayoutFunctionArea(list_left + kListWidth + kGap, list_top, picture_left - 10, vertical_scale);
    place(kIdFunctionArea,
          DUI::Rect{list_left + kListWidth + kGap, list_top - 8, picture_left - 10, bottom - 14});
    // The panels start kPanelTop scaled below the picture's top, so at scale 1 their top edge lies
    // 325 pixels down the picture.
    LayoutPanels(picture_left, list_top + static_cast<int>(kPanelTop * vertical_scale));
}

void ButtonsPage::LayoutFunctionArea(int left, int top, int right, double scale) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    const int l = left + 12;
    const int r = right - 12;
    place(kIdFunctionCaption, DUI::Rect{l, top, r - kImageButton - 8, top + 30});
    place(kIdResetButton, DUI::Rect{r - kImageButton, top + 1, r, top + 1 + kImageButton});
    place(kIdButtonName, DUI::Rect{l, top + 34, r, top + 60});
    // Row pitch scales but row height does not, so at small scales the gap between rows shrinks
    // first. At scale 1 the nine rows start at top + 70 and the last starts at top + 70 + 8 * 46 =
    // top + 438.
    const int pitch = static_cast<int>(kRowPitch * scale);
    int y = top + 70;
    for (const SelectorControl& selector : kSelectorControls) {
        place(selector.id, DUI::Rect{l, y, r, y + kRowHeight});
        y += pitch;
    }
    // The panel buttons continue the same column directly below the last selector.
    for (const PanelButton& button : kPanelButtons) {
        place(button.id, DUI::Rect{l, y, r, y + kRowHeight});
        y += pitch;
    }
}

void ButtonsPage::LayoutPanels(int left, int top) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    const int right = left + kPanelWidth;
    const int bottom = top + kPanelHeight;
    const int l = left + 20;
    const int r = right - 20;
    // Both panels use the same close and Apply rectangles and occupy the same outer rectangle.
    const DUI::Rect close{r - 24, top + 14, r, top + 38};
    const DUI::Rect apply{r - kApplyWidth, bottom - 50, r, bottom - 50 + kRowHeight};
    place(kIdKeyPanel, DUI::Rect{left, top, right, bottom});
    place(kIdKeyPanelClose, close);
    place(kIdKeyPanelTitle, DUI::Rect{l, top + 12, r - 40, top + 40});
    place(kIdKeyField, DUI::Rect{l, top + 52, r, top + 86});
    // The four toggles share the row equally after three 10-pixel gaps. With r - l = 440, each is
    // (440 - 30) / 4 = 102 wide, the odd half pixel dropped.
    const int toggle_width = (r - l - (kToggleCount - 1) * kToggleGap) / kToggleCount;
    for (int i = 0; i < kToggleCount; ++i) {
        const int x = l + i * (toggle_width + kToggleGap);
        place(kToggles[i].first, DUI::Rect{x, top + 98, x + toggle_width, top + 98 + kRowHeight});
    }
    place(kIdKeyPanelApply, apply);

    place(kIdRepeatPanel, DUI::Rect{left, top, right, bottom});
    place(kIdRepeatPanelClose, close);
    place(kIdRepeatPanelTitle, DUI::Rect{l, top + 12, r - 40, top + 40});
    // The repeat fields are 100 wide at the right edge, and their labels take the rest of the row
    // less a 10-pixel gap.
    const int field_left = r - kFieldWidth;
    place(kIdRepeatSecondLabel, DUI::Rect{l, top + 52, field_left - 10, top + 82});
    place(kIdRepeatSecondField, DUI::Rect{field_left, top + 52, r, top + 82});
    place(kIdRepeatFirstLabel, DUI::Rect{l, top + 92, field_left - 10, top + 122});
    place(kIdRepeatFirstField, DUI::Rect{field_left, top + 92, r, top + 122});
    place(kIdRepeatHint, DUI::Rect{l, bottom - 50, r - kApplyWidth - 10, bottom - 16});
    place(kIdRepeatPanelApply, apply);
}

// ---- Texts and items ----

void ButtonsPage::ApplyTexts() {
    ApplyTitles(window_, kTitles);
    ApplyTooltips(window_, kTooltips);
    // One width serves every selector and panel button, so the combo and button faces line up in
    // one column.
    const int label_width = SelectorLabelWidth();
    for (const SelectorControl& selector : kSelectorControls)
        if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(selector.id))
            combo->SetLabel(window_.Text(selector.label), label_width);
    for (const PanelButton& button : kPanelButtons)
        if (auto* control = window_.GetControlAs<DUI::MButton2>(button.id)) {
            control->SetTitle(window_.Text(button.title));
            control->SetLabel(window_.Text(button.label), label_width);
        }
    auto* field = window_.GetControlAs<DUI::MEdit>(kIdKeyField);
    // The prompt is written only when no capture is running and no key has been captured, so a
    // captured key name survives a language change.
    if (field && !capturing_ && captured_name_.empty()) field->SetTitle(window_.Text(text::kPressAKey));
    // Refilling rebuilds the items in the new language while FillSelectors and FillButtons keep
    // the current positions.
    FillSelectors();
    FillButtons();
    // filled_ is set by RefreshKeyPage; before the page has been filled once, a language change
    // does not load the stored assignments.
    if (filled_) RefreshKeyPage();
}

int ButtonsPage::SelectorLabelWidth() const {
    int widest = 0;
    for (const SelectorControl& selector : kSelectorControls)
        if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(selector.id))
            widest = std::max(widest, combo->TextWidth(window_.Text(selector.label)));
    for (const PanelButton& button : kPanelButtons)
        if (auto* control = window_.GetControlAs<DUI::MButton2>(button.id))
            widest = std::max(widest, control->TextWidth(window_.Text(button.label)));
    // The 12-pixel gap is added before clamping, so the bounds apply to the label plus its gap.
    return std::clamp(widest + kSelectorLabelGap, kMinSelectorLabelWidth, kMaxSelectorLabelWidth);
}

void ButtonsPage::FillSelectors() {
    const LanguageTable texts(window_.program_folder(), window_.lcid());
    for (const SelectorControl& selector : kSelectorControls) {
        // The macro selector lists stored macros rather than fixed items and is filled by
        // FillMacroSelector instead.
        if (selector.selector == Selector::Macro) continue;
        auto* combo = window_.GetControlAs<DUI::MComboBox2>(selector.id);
        if (!combo) continue;
        // The selected index is restored after the refill, so the same position stays chosen in
        // the new language.
        const int position = combo->GetCurSel();
        combo->DeleteAllItems();
        for (const keys::SelectorItem& item : keys::SelectorItems(keys::GroupOfSelector(selector.selector)))
            combo->AddItem(keys::SelectorItemText(item, texts), item.value);
        combo->SetCurSel(position);
    }
}

void ButtonsPage::FillMacroSelector() {
    auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector);
    if (!combo) return;
    std::vector<MacroRecord> macros;
    // Macros come straight from the store on each call; the combo is rebuilt from scratch and its
    // selection is not restored here.
    window_.engine().store().ListMacros(macros);
    const std::string custom_word = window_.Text(text::kCustomWord);
    const std::string copy_word = window_.Text(text::kCopy);
    combo->DeleteAllItems();
    for (const MacroRecord& macro : macros)
        combo->AddItem(MacroDisplayName(macro.name, custom_word, copy_word), macro.macro_id);
}

void ButtonsPage::ClearMacros() {
    if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector)) combo->DeleteAllItems();
}

void ButtonsPage::AddMacro(const std::string& shown_name, std::int32_t macro_id) {
    if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector))
        combo->AddItem(shown_name, macro_id);
}

void ButtonsPage::DeleteMacroAt(int index) {
    if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector)) combo->DeleteItem(index);
}

void ButtonsPage::SetMacroText(int index, const std::string& shown_name) {
    if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector))
        combo->SetItemText(index, shown_name);
}

void ButtonsPage::SelectMacroAt(int index) {
    if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(kIdMacroSelector)) combo->SetCurSel(index);
}

void ButtonsPage::FillButtons() {
    auto* list = window_.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList);
    auto* picture = window_.GetControlAs<DUI::MouseCtrl>(kIdKeyPicture);
    if (!list || !picture) return;
    // The selection before the refill is kept if it still falls inside the new list; otherwise
    // item 0 is chosen.
    const int selected = list->GetSelectItem();
    const std::vector<DescriptionButton>& buttons = window_.description().buttons();
    list->DeleteAllItems();
    picture->DeleteAllItems();
    // With no description buttons, the list shows six numbered placeholders, such as the word
    // followed by 1, 2 and so on up to 6, while the picture stays empty.
    if (buttons.empty()) {
        const std::string word = window_.Text(text::kButtonPlaceholder);
        int number = 1;
        for (const auto& [key_code, description] : kPlaceholders)
            list->AddItem(word + " " + std::to_string(number++), window_.Text(description), key_code);
    }
    for (const DescriptionButton& button : buttons) {
        // The description holds text ids as text; ParseLeadingInt turns them into numbers for the
        // text lookup.
        const std::string name = window_.Text(ParseLeadingInt(button.name));
        picture->AddItem(name, button.key_value, button.direction, button.x1, button.x2, button.y);
        list->AddItem(name, window_.Text(ParseLeadingInt(button.func_desc)), button.key_value);
    }
    picture->SetMousePicture(window_.description().picture());
    const int keep = selected >= 0 && selected < list->GetItemCount() ? selected : 0;
    list->SetSelectItem(keep);
    picture->SetSelectItem(keep);
    if (auto* name = window_.GetControlAs<DUI::MText>(kIdButtonName))
        name->SetTitle(list->GetItemKeyName(keep));
}

// ---- Refresh ----

void ButtonsPage::Refresh(DevicePage page) {
    if (page == DevicePage::Buttons) {
        RefreshKeyPage();
    } else if (page == DevicePage::Macros) {
        FillMacroSelector();
        KeyFunction row;
        // The Macros page can change the stored macros, so the macro combo is rebuilt and the
        // selected key's selectors are shown again from its stored row, if one exists.
        const bool stored = window_.engine().store().GetKeyFunction(ActiveProfile(), selected_key_, row);
        ShowSelectors(stored ? &row : nullptr);
    }
}

void ButtonsPage::DescriptionLoaded() {
    // A model without buttons keeps the list it had.
    if (window_.description().buttons().empty()) return;
    FillButtons();
    selected_key_ = keys::kProtectedKeyCode;
}

void ButtonsPage::RefreshKeyPage() {
    // filled_ is set before the early return, so later language changes refresh the page even if
    // the list controls are missing.
    filled_ = true;
    auto* list = window_.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList);
    auto* picture = window_.GetControlAs<DUI::MouseCtrl>(kIdKeyPicture);
    if (!list || !picture) return;
    FillMacroSelector();
    list->SetSelectItem(0);
    picture->SetSelectItem(0);
    // The selection goes back to item 0 and the selected key goes back to kProtectedKeyCode.
    selected_key_ = keys::kProtectedKeyCode;
    if (auto* name = window_.GetControlAs<DUI::MText>(kIdButtonName)) name->SetTitle(list->GetItemKeyName(0));
    // The description's defaults are written first and the stored rows afterwards, so a stored
    // assignment overrides the default text for the same key.
    for (const KeyFunction& factory : window_.description().button_defaults())
        list->SetItemKeyDesc(factory.key_code, window_.Text(ParseLeadingInt(factory.macro_desc)));
    std::vector<KeyFunction> rows;
    window_.engine().store().ListKeyFunctions(ActiveProfile(), rows);
    const LanguageTable texts(window_.program_folder(), window_.lcid());
    for (const KeyFunction& row : rows) list->SetItemKeyDesc(row.key_code, KeyFunctionText(row, texts));
    SetShown({kIdFunctionArea}, true);
    ShowKeyFunction();
}

void ButtonsPage::ShowKeyFunction() {
    HidePanels();
    KeyFunction row;
    // When the selected key has no stored row, a null row is passed and SelectorsForRow decides
    // what the selectors show.
    const bool stored = window_.engine().store().GetKeyFunction(ActiveProfile(), selected_key_, row);
    ShowSelectors(stored ? &row : nullptr);
}

void ButtonsPage::ShowSelectors(const KeyFunction* row) {
    const keys::SelectorView view = keys::SelectorsForRow(row);
    for (const SelectorControl& selector : kSelectorControls) {
        auto* combo = window_.GetControlAs<DUI::MComboBox2>(selector.id);
        if (!combo) continue;
        // Exactly the selector that the view marks is checked, and all others are unchecked.
        combo->SetCheck(view.marked == selector.selector);
        const keys::SelectorPick& pick = view.pick(selector.selector);
        // A pick chooses by position or by item data; any other kind of pick leaves that combo's
        // selection as it is.
        if (pick.by == keys::SelectorPick::By::Index) combo->SetCurSel(pick.value);
        if (pick.by == keys::SelectorPick::By::Data) combo->SelectData(pick.value);
    }
    if (auto* disable = window_.GetControlAs<DUI::MButton2>(kIdDisableButton))
        disable->SetCheck(view.disabled);
}

void ButtonsPage::SelectButton(int index) {
    auto* list = window_.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList);
    auto* picture = window_.GetControlAs<DUI::MouseCtrl>(kIdKeyPicture);
    if (!list || !picture) return;
    // An index outside the list, such as -1, hides the panels and the whole function area instead
    // of selecting.
    if (index < 0 || index >= list->GetItemCount()) {
        HidePanels();
        SetShown({kIdFunctionArea}, false);
        return;
    }
    list->SetSelectItem(index);
    picture->SetSelectItem(index);
    // The selected key is taken from the list item, so later store lookups use that key's code.
    selected_key_ = list->GetItemKeyValue(index);
    if (auto* name = window_.GetControlAs<DUI::MText>(kIdButtonName))
        name->SetTitle(list->GetItemKeyName(index));
    ShowKeyFunction();
    SetShown({kIdFunctionArea}, true);
}

void ButtonsPage::SetDescription(int key_code, const std::string& text) {
    if (auto* list = window_.GetControlAs<DUI::MouseKeyCtrl>(kIdButtonList))
        list->SetItemKeyDesc(key_code, text);
}

std::string ButtonsPage::DefaultDescription(int key_code) const {
    // The description's defaults are searched before the placeholders, and an unknown code gives
    // an empty text.
    for (const KeyFunction& factory : window_.description().button_defaults())
        if (factory.key_code == key_code) return window_.Text(ParseLeadingInt(factory.macro_desc));
    for (const auto& [placeholder_code, description] : kPlaceholders)
        if (placeholder_code == key_code) return window_.Text(description);
    return std::string();
}

void ButtonsPage::SetShown(std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(shown);
}

void ButtonsPage::HidePanels() {
    SetShown({kIdKeyPanel, kIdRepeatPanel}, false);
    for (const auto& [id, name] : kToggles)
        if (auto* toggle = window_.GetControlAs<DUI::MButton3>(id)) toggle->SetCheck(false);
    // Focus is taken from any panel field that still holds it before the panel is hidden.
    for (int id : {kIdKeyField, kIdRepeatFirstField, kIdRepeatSecondField})
        if (DUI::MControl* field = window_.GetControl(id); field && field->HasFocus()) field->OnFocus(false);
    EndKeyCapture();
    // Each time the panels close, the repeat fields are reset to the shown default values, so
    // unapplied entries are discarded.
    if (auto* first = window_.GetControlAs<DUI::MEdit>(kIdRepeatFirstField))
        first->SetTitle(DecimalText(keys::kRepeatFirstShown));
    if (auto* second = window_.GetControlAs<DUI::MEdit>(kIdRepeatSecondField))
        second->SetTitle(DecimalText(keys::kRepeatSecondShown));
}

void ButtonsPage::CloseTransient() {
    // Closes open drop-downs, drops field focus and stops capture, but leaves the panels and their
    // contents untouched.
    for (const SelectorControl& selector : kSelectorControls)
        if (auto* combo = window_.GetControlAs<DUI::MComboBox2>(selector.id); combo && combo->IsDropped())
            combo->CloseDropDown();
    for (int id : {kIdKeyField, kIdRepeatFirstField, kIdRepeatSecondField})
        if (DUI::MControl* field = window_.GetControl(id); field && field->HasFocus()) field->OnFocus(false);
    EndKeyCapture();
}

void ButtonsPage::EndKeyCapture() {
    // Repeated calls are harmless, because capturing_ makes every call after the first return at
    // once.
    if (!capturing_) return;
    capturing_ = false;
    // If the window has no key capture, only the flag is cleared.
    if (KeyCapture* capture = window_.key_capture()) capture->End(&window_);
}

ProfileId ButtonsPage::ActiveProfile() {
    // The active profile is read from the worker's shared state on every call, so each store
    // lookup uses the profile that is current at that moment.
    return window_.engine().worker().context().state.active_profile.load();
}

}  // namespace tarnwick::ui

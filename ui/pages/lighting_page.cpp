/*
 * Builds the lighting page's controls, places them, and links them to the config store and the
 * device worker. FillLightPage lists the active profile's light rows in the mode box and selects
 * the active mode. ApplyLightMode then reads that row, records it as active, tells the worker the
 * effect and lets ShowGroups show the groups its feature bits ask for. Sliders, fields, palette
 * and presets each change a fresh copy of the current row, and StoreAndSend writes that copy and
 * queues the lighting write. features_ and scale_ are kept for PlaceBackground, and filled_
 * decides whether a language change fills the page again.
 */
#include "ui/pages/lighting_page.h"

#include <string>
#include <vector>

#include "app/text_ids.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "device/worker/profile_setup.h"
#include "facette/c_area.h"
#include "facette/light_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_text.h"
#include "store/config_store.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/message_box.h"
#include "ui/pages/lighting_ids.h"
#include "ui/pages/page_table.h"
#include "ui/report_state.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

using namespace lighting_ids;

// Where the settings area starts in the window; everything inside it scales with the window.
constexpr int kAreaLeft = 230;
constexpr int kAreaTop = 80;
// Field length limit for R, G and B; three digits cover 0 to 255.
constexpr int kColourFieldChars = 3;
constexpr int kHeadingFont = 16;

// ApplyTitles sets each listed control's title from its text number; ApplyTexts runs it on every
// language change.
constexpr FixedText kTitles[] = {
    {kTitle, text::kLightingTitle},
    {kModeLabel, text::kEffectLabel},
    {kSettingsLabel, text::kEffectSettingsLabel},
    {kBrightnessLabel, text::kBrightnessHeading},
    {kSpeedLabel, text::kSpeedHeading},
    {kColourLabel, text::kColourLabel},
    {kSlotsLabel, text::kColourSlotsLabel},
    {kPaletteLabel, text::kPaletteLabel},
};

// Rectangles inside the settings area, unscaled (500 wide; 658 high with every group).
constexpr Placement kPlacements[] = {
    {kCaption, {0, 0, 500, 44}},
    {kTitle, {20, 0, 400, 44}},
    {kReset, {456, 8, 484, 36}},
    {kModeFrame, {15, 54, 485, 120}},
    {kModeLabel, {30, 70, 150, 104}},
    {kModeBox, {160, 70, 470, 104}},
    {kBrightnessFrame, {15, 130, 485, 420}},
    {kSettingsLabel, {30, 136, 470, 164}},
    {kBrightnessLabel, {30, 172, 250, 196}},
    {kBrightnessValue, {250, 172, 470, 196}},
    {kBrightnessSlider, {30, 200, 470, 228}},
    {kSpeedLabel, {30, 240, 250, 264}},
    {kSpeedValue, {250, 240, 470, 264}},
    {kSpeedSlider, {30, 268, 470, 296}},
    {kSlotsLabel, {30, 312, 470, 336}},
    {kPickerFrame, {15, 430, 485, 648}},
    {kColourLabel, {30, 436, 250, 460}},
    {kPaletteLabel, {30, 500, 250, 522}},
    {kPalette, {30, 526, 250, 638}},
    {kPreview, {270, 526, 350, 576}},
};
// Slot i spans x = 30 + i * 44 to that plus 32, at top 344, before scaling; for example slot 3
// covers 162 to 194.
constexpr int kSlotTop = 344;
constexpr int kSlotStep = 44;
constexpr int kSlotSize = 32;
// Preset i spans x = 30 + i * 34 to that plus 26, at top 464; the last preset (i = 7) covers 268
// to 294.
constexpr int kPresetTop = 464;
constexpr int kPresetStep = 34;
constexpr int kPresetSize = 26;
// Row i of the R/G/B block starts at y = 526 + i * 38 and is 30 high: red at 526, green at 564,
// blue at 602.
constexpr int kFieldTop = 526;
constexpr int kFieldStep = 38;

// ShowGroups shows or hides these ids together, by the row's brightness flag.
constexpr int kBrightnessGroup[] = {kBrightnessFrame, kSettingsLabel, kBrightnessLabel, kBrightnessValue,
                                    kBrightnessSlider};
constexpr int kSpeedGroup[] = {kSpeedLabel, kSpeedValue, kSpeedSlider};
// The picker's single controls; the presets belong to the picker too but are reached through their
// id range instead.
constexpr int kPickerSingles[] = {kPickerFrame, kColourLabel, kPaletteLabel, kPalette,
                                  kPreview,     kRedLabel,    kGreenLabel,   kBlueLabel,
                                  kRedField,    kGreenField,  kBlueField};

}  // namespace

// ---- Construction and layout ----

void LightingPage::Create() {
    // Without the page container nothing is created, and the later lookups by id find no controls.
    DUI::MControl* page = window_.GetControl(kIdLightingPage);
    if (!page) return;
    // Every control starts with an empty rectangle; Layout gives each one its place.
    auto make = [this, page](const char* class_name, int id, const std::string& image = std::string()) {
        return window_.CreateArea(page, class_name, id, DUI::Rect{}, image);
    };
    make("MPicture", kBackground, "img_area_bkg.png");
    make("MPicture", kCaption, "img_area_caption.png");
    // The dynamic_cast skips the extra setup when creation failed or returned another class; the
    // same pattern guards every typed setup below.
    if (auto* title = dynamic_cast<DUI::MText*>(make("MText", kTitle))) title->SetFont(kHeadingFont);
    make("MPicture", kModeFrame, "img_area_content.png");
    make("MText", kModeLabel);
    make("MComboBox", kModeBox, "img_combobox.png");
    make("MPicture", kBrightnessFrame, "img_area_content.png");
    make("MPicture", kPickerFrame, "img_area_content.png");
    make("MText", kSettingsLabel);
    make("CImageButton", kReset, "btn_reset.png");
    make("MText", kBrightnessLabel);
    for (int id : {kBrightnessValue, kSpeedValue})
        if (auto* value = dynamic_cast<DUI::MText*>(make("MText", id))) value->SetAlignment(DUI::kAlignRight);
    if (auto* slider =
            dynamic_cast<DUI::LightSlider*>(make("LightSlider", kBrightnessSlider, "img_slider_bar.png"))) {
        // Both sliders start at their default positions; ShowGroups moves them to the row's values
        // once a mode is shown.
        slider->SetRange(lighting::kMaxLevel);
        slider->SetPos(lighting::kDefaultBrightness);
    }
    make("MText", kSpeedLabel);
    if (auto* slider =
            dynamic_cast<DUI::LightSlider*>(make("LightSlider", kSpeedSlider, "img_slider_bar.png"))) {
        slider->SetRange(lighting::kMaxLevel);
        slider->SetPos(lighting::kDefaultSpeed);
    }
    make("MText", kColourLabel);
    for (int i = 0; i < lighting::kPresetCount; ++i)
        if (auto* preset = dynamic_cast<DUI::CColorButton*>(make("CColorButton", kFirstPreset + i))) {
            preset->SetGroup(kPresetGroup);
            preset->SetColor(lighting::kPresetColours[static_cast<std::size_t>(i)]);
        }
    make("MText", kSlotsLabel);
    // Slots start from the initial colours; ShowGroups overwrites them from the row whenever the
    // mode shows slots.
    const lighting::SlotColours slot_colours = lighting::InitialSlotColours();
    for (int i = 0; i < lighting::kSlotCount; ++i)
        if (auto* slot = dynamic_cast<DUI::CColorButton*>(make("CColorButton", kFirstSlot + i))) {
            slot->SetGroup(kSlotGroup);
            slot->SetColor(slot_colours[static_cast<std::size_t>(i)]);
        }
    make("MText", kPaletteLabel);
    if (auto* palette = dynamic_cast<DUI::MPalette*>(make("MPalette", kPalette)))
        palette->SetReportPickEnd(true);
    make("CArea", kPreview);
    const char* letters[] = {"R", "G", "B"};
    // Label and field i are kRedLabel + i and kRedField + i, so the letters follow the R, G, B
    // order.
    for (int i = 0; i < 3; ++i) {
        if (auto* label = dynamic_cast<DUI::MText*>(make("MText", kRedLabel + i)))
            label->SetTitle(letters[i]);
        if (auto* field = dynamic_cast<DUI::MEdit*>(make("MEdit", kRedField + i, "img_edit.png"))) {
            field->SetAlignment(DUI::kAlignCenter);
            // Number-only and at most three characters; OnField still passes the text through
            // ReadColourField.
            field->SetNumberOnly(true);
            field->SetLimitText(kColourFieldChars);
            field->SetTitle("255");
        }
    }
    // Until a mode is shown, no group is.
    ShowGroups(LightRecord{});
}

// Width and height are ignored: both axes scale by vertical_scale around the fixed corner (230,
// 80), and the casts cut off fractions. At 1.25, the brightness slider {30, 200, 470, 228} becomes
// {267, 330, 817, 365}.
void LightingPage::Layout(int /*w*/, int /*h*/, double vertical_scale) {
    // Kept for PlaceBackground and ShowGroups, which ask GroupsFor for the background size at this
    // scale.
    scale_ = vertical_scale;
    auto scaled = [this](int x0, int y0, int x1, int y1) {
        auto at = [this](int v) { return static_cast<int>(v * scale_); };
        return DUI::Rect{kAreaLeft + at(x0), kAreaTop + at(y0), kAreaLeft + at(x1), kAreaTop + at(y1)};
    };
    auto place = [this](int id, const DUI::Rect& rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    for (const Placement& p : kPlacements)
        place(p.id, scaled(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom));
    for (int i = 0; i < lighting::kSlotCount; ++i) {
        const int x = 30 + i * kSlotStep;
        place(kFirstSlot + i, scaled(x, kSlotTop, x + kSlotSize, kSlotTop + kSlotSize));
    }
    for (int i = 0; i < lighting::kPresetCount; ++i) {
        const int x = 30 + i * kPresetStep;
        place(kFirstPreset + i, scaled(x, kPresetTop, x + kPresetSize, kPresetTop + kPresetSize));
    }
    for (int i = 0; i < 3; ++i) {
        const int y = kFieldTop + i * kFieldStep;
        place(kRedLabel + i, scaled(370, y, 392, y + 30));
        place(kRedField + i, scaled(396, y, 466, y + 30));
    }
    // Placed last because its size depends on the groups the current mode shows, not on the table
    // above.
    PlaceBackground();
}

void LightingPage::PlaceBackground() {
    // Uses features_, the feature bits of the last applied mode; before any mode is applied they
    // are 0.
    const lighting::GroupsShown shown = lighting::GroupsFor(features_, scale_);
    if (DUI::MControl* background = window_.GetControl(kBackground))
        background->SetRect(DUI::Rect{kAreaLeft, kAreaTop, kAreaLeft + shown.background_width,
                                      kAreaTop + shown.background_height});
}

void LightingPage::ApplyTexts() {
    ApplyTitles(window_, kTitles);
    if (DUI::MControl* reset = window_.GetControl(kReset))
        reset->SetTooltip(window_.Text(text::kResetLightingCaption));
    // The mode names and the value labels are composed texts: the page is filled again.
    if (filled_) FillLightPage();
}

// ---- Filling from the store ----

ProfileId LightingPage::Profile() const {
    // Read from the worker's context on each call, so every store access follows the profile
    // active at that moment.
    return window_.engine().worker().context().state.active_profile;
}

bool LightingPage::CurrentRow(LightRecord& row) const {
    // False when the store has no row for current_mode_ under that profile; callers stop there and
    // change nothing.
    return window_.engine().store().GetLight(Profile(), current_mode_, row);
}

void LightingPage::Refresh(DevicePage page) {
    // Refreshes for other pages are ignored.
    if (page == DevicePage::Lighting) FillLightPage();
}

void LightingPage::CloseTransient() {
    if (auto* box = window_.GetControlAs<DUI::MComboBox>(kModeBox)) box->CloseDropDown();
}

void LightingPage::FillLightPage() {
    auto* box = window_.GetControlAs<DUI::MComboBox>(kModeBox);
    // Without the box, filled_ stays false, so ApplyTexts will not try to fill the page.
    if (!box) return;
    filled_ = true;
    ConfigStore& store = window_.engine().store();
    const ProfileId profile = Profile();
    // The profile's light rows are ensured for the loaded description before they are listed.
    EnsureLightRows(store, profile, window_.description());
    // Clearing first keeps a refill (for example after a language change) from adding the items
    // twice.
    box->DeleteAllItems();
    std::vector<LightRecord> rows;
    store.ListLights(profile, rows);
    // Each row's reserved value is used as the text number of its name; the item data is the row's
    // mode, which ApplyLightMode reads back.
    for (const LightRecord& row : rows) box->AddItem(window_.Text(row.reserved), row.mode);
    current_mode_ = store.GetActiveLightMode(profile);
    // A mouse may run a mode this model has no row for (a mouse in "off" when the model offers
    // no off row): the page then shows the first mode rather than an empty box and stray groups.
    // Nothing is sent; the mouse keeps its mode until the user chooses one.
    if (!box->SelectData(current_mode_) && box->GetCount() > 0) box->SetCurSel(0);
    // ApplyLightMode reads the selection from the box, so when the fallback to item 0 was taken,
    // current_mode_ becomes that first row's mode.
    ApplyLightMode();
}

bool LightingPage::ApplyLightMode() {
    auto* box = window_.GetControlAs<DUI::MComboBox>(kModeBox);
    if (!box) return false;
    // The box's selection, not the old current_mode_, decides the mode; a click on the mode box
    // arrives here after the user's choice.
    current_mode_ = static_cast<int>(box->GetCurData());
    LightRecord row;
    // Returning before the store, the worker and features_ are touched leaves the page exactly as
    // it was.
    if (!CurrentRow(row)) return false;
    window_.engine().store().SetActiveLightMode(Profile(), current_mode_);
    // Only the worker's current effect is set here; queueing the lighting write is left to the
    // mode box click in OnMessage.
    window_.engine().worker().SetCurrentLightEffect(current_mode_);
    // Saved for PlaceBackground and current_features().
    features_ = row.config_func;
    ShowGroups(row);
    ReportState("light-mode");
    return true;
}

void LightingPage::ShowGroups(const LightRecord& row) {
    // GroupsFor turns the row's feature bits into which groups to show and how large the
    // background is.
    const lighting::GroupsShown shown = lighting::GroupsFor(row.config_func, scale_);
    auto show = [this](int id, bool visible) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(visible);
    };
    auto title = [this](int id, const std::string& text) {
        if (auto* control = window_.GetControlAs<DUI::MControlFont>(id)) control->SetTitle(text);
    };
    // The whole group's visibility follows the flag, but its values are refreshed only when it is
    // shown.
    for (int id : kBrightnessGroup) show(id, shown.brightness);
    if (shown.brightness) {
        if (auto* slider = window_.GetControlAs<DUI::LightSlider>(kBrightnessSlider))
            slider->SetPos(row.brightness);
        title(kBrightnessValue,
              lighting::BrightnessLabel(window_.Text(text::kBrightnessValue), row.brightness));
    }
    for (int id : kSpeedGroup) show(id, shown.speed);
    if (shown.speed) {
        if (auto* slider = window_.GetControlAs<DUI::LightSlider>(kSpeedSlider)) slider->SetPos(row.speed);
        title(kSpeedValue, lighting::SpeedLabel(window_.Text(text::kSpeedValue), row.speed));
    }
    show(kSlotsLabel, shown.slot_colours);
    // Each slot is hidden or shown by itself; when shown, it takes color_values[i] and slot 0 is
    // checked, so CheckedSlot has a slot to report.
    for (int i = 0; i < lighting::kSlotCount; ++i) {
        auto* slot = window_.GetControlAs<DUI::CColorButton>(kFirstSlot + i);
        if (!slot) continue;
        if (shown.slot_colours) {
            slot->SetColor(static_cast<std::uint32_t>(row.color_values[static_cast<std::size_t>(i)]));
            if (i == 0) slot->SetCheck(true);
        }
        slot->SetVisible(shown.slot_colours);
    }
    for (int id : kPickerSingles) show(id, shown.picker);
    // The presets belong to the picker and follow its flag through their id range.
    for (int id = kFirstPreset; id <= kLastPreset; ++id) show(id, shown.picker);
    if (shown.picker) {
        // The mode's first colour is shown, not applied: nothing is stored or sent.
        const auto colour = static_cast<std::uint32_t>(row.color_values[0]) & 0xFFFFFFu;
        ShowColourParts(colour);
        ShowPreview(colour);
        if (auto* palette = window_.GetControlAs<DUI::MPalette>(kPalette)) palette->SetSelectColor(colour);
    }
    // PlaceBackground sizes from features_, which ApplyLightMode sets before calling ShowGroups.
    PlaceBackground();
}

// ---- Notifications ----

bool LightingPage::OnMessage(int id, int code, std::intptr_t value) {
    // One range check over the contiguous ids; false tells the caller that the message is not this
    // page's.
    if (id < kBackground || id > kBlueField) return false;
    // Sliders and the palette get every notification code; the controls further down act only on
    // clicks.
    if (id == kBrightnessSlider || id == kSpeedSlider) {
        OnSlider(id, code, static_cast<int>(value));
        return true;
    }
    if (id == kPalette) {
        OnPalette(code);
        return true;
    }
    // The fields act only on text changes; their other codes are swallowed here.
    if (id >= kRedField && id <= kBlueField) {
        if (code == DUI::kNotifyTextChanged) OnField(id);
        return true;
    }
    if (code != DUI::kNotifyClick) return false;
    // Choosing a mode first shows it and makes it active, and only then queues the write.
    if (id == kModeBox) {
        // A mode without a row leaves the page as it was and sends nothing.
        if (ApplyLightMode()) {
            window_.engine().worker().Queue(task::kWriteLighting);
            window_.ShowSaveTip();
        }
        return true;
    }
    if (id == kReset) {
        OnReset();
        return true;
    }
    // A preset fills the fields, then ApplyLightColour shows, stores and sends its colour.
    if (id >= kFirstPreset && id <= kLastPreset) {
        if (auto* preset = window_.GetControlAs<DUI::CColorButton>(id)) {
            ShowColourParts(preset->GetColor());
            ApplyLightColour(preset->GetColor());
        }
        return true;
    }
    if (id >= kFirstSlot && id <= kLastSlot) {
        // Checking a slot only chooses where the next colour goes; its colour is shown, not sent.
        if (auto* slot = window_.GetControlAs<DUI::CColorButton>(id)) {
            ShowColourParts(slot->GetColor());
            ShowPreview(slot->GetColor());
        }
        return true;
    }
    return false;
}

// While dragging, only the value label changes; the row is stored and sent when the slider reports
// a click.
void LightingPage::OnSlider(int id, int code, int value) {
    const bool brightness = id == kBrightnessSlider;
    auto* label = window_.GetControlAs<DUI::MControlFont>(brightness ? kBrightnessValue : kSpeedValue);
    if (code == DUI::kNotifyDragging) {
        if (label)
            label->SetTitle(brightness
                                ? lighting::BrightnessLabel(window_.Text(text::kBrightnessValue), value)
                                : lighting::SpeedDragLabel(window_.Text(text::kSpeedValue), value));
        return;
    }
    if (code != DUI::kNotifyClick) return;
    LightRecord row;
    // The row is read fresh from the store, so only the field changed here differs from what was
    // stored.
    if (!CurrentRow(row)) return;
    if (brightness) {
        row.brightness = value;
        if (label) label->SetTitle(lighting::BrightnessLabel(window_.Text(text::kBrightnessValue), value));
    } else {
        row.speed = value;
    }
    StoreAndSend(row);
}

void LightingPage::OnField(int id) {
    auto* field = window_.GetControlAs<DUI::MEdit>(id);
    if (!field) return;
    // When ReadColourField returns a rewrite, the field's text is replaced with it before the
    // colour is read.
    const lighting::ColourField read = lighting::ReadColourField(field->GetTitle());
    if (read.rewrite) field->SetTitle(*read.rewrite);
    // All three fields are read again, so the colour combines the current R, G and B; a missing
    // field counts as 0.
    int parts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (auto* part = window_.GetControlAs<DUI::MEdit>(kRedField + i))
            parts[i] = lighting::ReadColourField(part->GetTitle()).value;
    ApplyLightColour(lighting::ComposeColour(parts[0], parts[1], parts[2]));
}

void LightingPage::OnPalette(int code) {
    // A colour from the palette is no longer a preset's, so all presets are unchecked first.
    UncheckPresets();
    auto* palette = window_.GetControlAs<DUI::MPalette>(kPalette);
    if (!palette) return;
    const DUI::ColorRef colour = palette->GetSelectColor();
    ShowColourParts(colour);
    if (code == DUI::kNotifyClick) ApplyLightColour(colour);
}

void LightingPage::OnReset() {
    // The callback turns button text numbers into language texts for the message box.
    const int answer = ShowMessageBox(&window_, window_.Text(text::kResetLightingCaption),
                                      window_.Text(text::kResetLightingQuestion), kButtonsQuestion,
                                      [this](int number) { return window_.Text(number); });
    // Only Cancel stops the reset; any other answer queues the restore task.
    if (answer == DUI::kIdCancel) return;
    window_.engine().worker().Queue(task::kRestoreLighting);
}

// ---- Colours ----

void LightingPage::ApplyLightColour(std::uint32_t colour) {
    // The preview changes even when the current mode has no row, in which case nothing is stored.
    ShowPreview(colour);
    LightRecord row;
    if (!CurrentRow(row)) return;
    lighting::SlotColours slot_colours = SlotColours();
    // ApplyColour gets the current slot colours and the checked slot; afterwards the slot buttons
    // are repainted from slot_colours when the row has the colour-slot feature.
    row = lighting::ApplyColour(row, colour, slot_colours, CheckedSlot());
    if (row.config_func & lighting::kFeatureColourSlots)
        for (int i = 0; i < lighting::kSlotCount; ++i)
            if (auto* slot = window_.GetControlAs<DUI::CColorButton>(kFirstSlot + i))
                slot->SetColor(slot_colours[static_cast<std::size_t>(i)]);
    StoreAndSend(row);
}

void LightingPage::StoreAndSend(const LightRecord& row) {
    // The row is stored first, then the write task is queued, then the save tip is shown.
    window_.engine().store().UpdateLight(row.mode, row);
    window_.engine().worker().Queue(task::kWriteLighting);
    window_.ShowSaveTip();
}

void LightingPage::ShowColourParts(std::uint32_t colour) {
    // Each part is shown as decimal text, for example 0x00FF80 gives 0, 255 and 128.
    const lighting::ColourParts parts = lighting::SplitColour(colour);
    const int values[] = {parts.red, parts.green, parts.blue};
    for (int i = 0; i < 3; ++i)
        if (auto* field = window_.GetControlAs<DUI::MEdit>(kRedField + i))
            field->SetTitle(std::to_string(values[i]));
}

void LightingPage::ShowPreview(std::uint32_t colour) {
    if (auto* preview = window_.GetControlAs<DUI::CArea>(kPreview)) preview->SetTransparent(0, 0, colour);
}

lighting::SlotColours LightingPage::SlotColours() const {
    // Starting from the initial colours keeps a slot whose button is missing at its initial
    // colour.
    lighting::SlotColours slot_colours = lighting::InitialSlotColours();
    for (int i = 0; i < lighting::kSlotCount; ++i)
        if (auto* slot = window_.GetControlAs<DUI::CColorButton>(kFirstSlot + i))
            slot_colours[static_cast<std::size_t>(i)] = slot->GetColor();
    return slot_colours;
}

std::optional<int> LightingPage::CheckedSlot() const {
    // Index of the first checked slot, or nullopt when none is checked.
    for (int i = 0; i < lighting::kSlotCount; ++i)
        if (auto* slot = window_.GetControlAs<DUI::CColorButton>(kFirstSlot + i); slot && slot->GetCheck())
            return i;
    return std::nullopt;
}

void LightingPage::UncheckPresets() {
    // Every preset in the id range is unchecked, whether shown or not.
    for (int id = kFirstPreset; id <= kLastPreset; ++id)
        if (auto* preset = window_.GetControlAs<DUI::CColorButton>(id)) preset->SetCheck(false);
}

}  // namespace tarnwick::ui

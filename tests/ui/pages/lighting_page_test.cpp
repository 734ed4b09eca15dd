// The lighting page against the simulated mouse: what the page shows, what the store holds and
// what the mouse received.
#include "ui/pages/lighting_page.h"

#include "facette/c_area.h"
#include "facette/light_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "features/lighting/lighting_rules.h"
#include "page_fixture.h"
#include "ui/message_box.h"
#include "ui/pages/lighting_ids.h"

namespace tarnwick::ui::testing {
namespace {

using namespace lighting_ids;

// Tab index passed to OpenOn for the lighting page.
constexpr int kLightingTab = 4;
// Mode numbers as they appear in the mode box's item data, the store's active mode and the mouse's
// light_effect.
constexpr int kModeFlowing = 1;
constexpr int kModeBreathing = 2;
constexpr int kModeSteady = 3;
constexpr int kModeOff = 0;

class LightingPageTest : public PageTest {
  protected:
    // Enables all six light rows, then waits for the mode box to list six modes, since the box
    // fills only after the page reads the device.
    DeviceMainDlg& OpenAllModes() {
        EnableLights({1, 2, 3, 4, 5, 6});
        DeviceMainDlg& window = OpenOn(kLightingTab);
        EXPECT_TRUE(WaitUntil([this] { return ModeBox()->GetCount() == 6; }));
        return window;
    }
    LightingPage& Page() { return *window_->FindPage<LightingPage>(); }
    DUI::MComboBox* ModeBox() { return window_->GetControlAs<DUI::MComboBox>(kModeBox); }
    // Reads the current profile's record for a mode; if the read fails, the expectation fails and
    // a default record is returned.
    LightRecord Row(int mode) {
        LightRecord row;
        EXPECT_TRUE(Store().GetLight(Profile(), mode, row)) << "mode " << mode;
        return row;
    }
    // Chooses a mode in the mode box as the user does and waits until the mouse shows it.
    bool ChooseMode(int mode) {
        for (int i = 0; i < ModeBox()->GetCount(); ++i)
            if (ModeBox()->GetItemData(i) == mode) {
                if (!DUI::Testing::ChooseComboItem(ModeBox(), i)) return false;
                return WaitUntil([this, mode] { return Mouse().light_effect == mode; });
            }
        return false;
    }
    int BackgroundHeight() { return Control(kBackground)->GetRect().Height(); }
    // Converts a layout height to pixels at the window's vertical scale, truncating; for example,
    // 170 at 1.25 gives 212.
    int Scaled(int size) { return static_cast<int>(size * window_->vertical_scale()); }
    std::string Field(int id) { return DUI::Testing::ShownText(Control(id)); }
    // The field is emptied first so the typed text replaces the old value instead of being
    // appended to it.
    void Type(int id, const std::string& typed) {
        auto* field = window_->GetControlAs<DUI::MEdit>(id);
        field->SetTitle("");
        ASSERT_TRUE(DUI::Testing::TypeText(field, typed));
    }
};

TEST_F(LightingPageTest, AModelWithOnlySteadyAndOffListsTwoModesAndSelectsOff) {
    EnableLights({3, 6});
    // The mouse reports flowing light, for which this model has no row.
    OpenOn(kLightingTab, [](sim::SimBackend& sim, int mouse) {
        sim::SimMouseState state = *sim.MouseState(mouse);
        state.light_effect = kModeFlowing;
        sim.SetMouseState(mouse, state);
    });
    // With only steady and off listed, the page does not fall back to the first mode as in the
    // next test: it selects off and stores off as the active mode.
    ASSERT_TRUE(Shown(kIdLightingPage));
    ASSERT_TRUE(WaitUntil([this] { return ModeBox()->GetCount() == 2; }));
    EXPECT_EQ(ModeBox()->GetItemText(0), Text(text::kModeSteady));
    EXPECT_EQ(ModeBox()->GetItemData(0), kModeSteady);
    EXPECT_EQ(ModeBox()->GetItemText(1), Text(text::kModeOff));
    EXPECT_EQ(ModeBox()->GetItemData(1), kModeOff);
    EXPECT_EQ(ModeBox()->GetCurData(), kModeOff);
    std::vector<LightRecord> rows;
    // Only the two enabled rows exist in the store for this profile.
    EXPECT_EQ(Store().ListLights(Profile(), rows), 2);
    EXPECT_EQ(Store().GetActiveLightMode(Profile()), kModeOff);
    EXPECT_EQ(Page().current_mode(), kModeOff);
    EXPECT_FALSE(Shown(kBrightnessSlider));
    EXPECT_FALSE(Shown(kPalette));
    // Off shows no slider or picker groups, so the background keeps the smallest height, 170,
    // matching off in the table below.
    EXPECT_EQ(BackgroundHeight(), Scaled(170));
}

TEST_F(LightingPageTest, AMouseInAModeWithoutARowShowsTheFirstModeAndSendsNothing) {
    EnableLights({1, 2});  // no "off" row; the simulated mouse starts in off
    // The box shows the first listed mode, flowing, while the mouse stays in off.
    OpenOn(kLightingTab);
    ASSERT_TRUE(
        WaitUntil([this] { return ModeBox()->GetCount() == 2 && ModeBox()->GetCurData() == kModeFlowing; }));
    EXPECT_EQ(Title(kModeBox), Text(text::kModeFlowingLight));
    EXPECT_TRUE(Shown(kBrightnessSlider));
    EXPECT_TRUE(Shown(kSpeedSlider));
    EXPECT_FALSE(Shown(kPalette));
    EXPECT_EQ(BackgroundHeight(), Scaled(430));
    // Settle waits for anything queued to reach the mouse, so an unchanged effect means nothing
    // was sent.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Mouse().light_effect, kModeOff) << "showing a mode sends nothing";
}

TEST_F(LightingPageTest, EachModeShowsTheGroupsOfItsFeatures) {
    OpenAllModes();
    ASSERT_TRUE(WaitUntil([this] { return ModeBox()->GetCount() == 6; }));
    // Each mode's expected visible groups and background height. The height is 658 when the picker
    // is shown, 430 with sliders only, and 170 with none.
    struct Case {
        int mode;
        bool brightness, speed, slot_colours, picker;
        int height;
    } cases[] = {
        {kModeBreathing, true, true, true, true, 658},
        {kModeFlowing, true, true, false, false, 430},
        {kModeSteady, true, false, false, true, 658},
        {kModeOff, false, false, false, false, 170},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ChooseMode(c.mode)) << "mode " << c.mode;
        EXPECT_EQ(Shown(kBrightnessSlider), c.brightness) << c.mode;
        EXPECT_EQ(Shown(kBrightnessValue), c.brightness) << c.mode;
        EXPECT_EQ(Shown(kSpeedSlider), c.speed) << c.mode;
        EXPECT_EQ(Shown(kFirstSlot), c.slot_colours) << c.mode;
        EXPECT_EQ(Shown(kLastSlot), c.slot_colours) << c.mode;
        EXPECT_EQ(Shown(kPalette), c.picker) << c.mode;
        EXPECT_EQ(Shown(kRedField), c.picker) << c.mode;
        EXPECT_EQ(Shown(kLastPreset), c.picker) << c.mode;
        EXPECT_EQ(BackgroundHeight(), Scaled(c.height)) << c.mode;
        EXPECT_EQ(Control(kBackground)->GetRect().Width(), Scaled(500));
        // Choosing a mode also stores it as the profile's active mode.
        EXPECT_EQ(Store().GetActiveLightMode(Profile()), c.mode);
    }
    EXPECT_TRUE(Shown(kReset));
}

TEST_F(LightingPageTest, SlidersStoreNothingUntilReleased) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeFlowing));
    struct Case {
        int slider;
        int label;
        int drag_to;
        std::string while_dragging;
        std::string after_release;
    } cases[] = {
        {kBrightnessSlider, kBrightnessValue, 1, Text(text::kBrightnessValue) + ": 25%",
         Text(text::kBrightnessValue) + ": 25%"},
        // The speed label keeps its dragging form (a full-width colon) after the release.
        {kSpeedSlider, kSpeedValue, 4,
         Text(text::kSpeedValue) + "\xEF\xBC\x9A"
                                   "4",
         Text(text::kSpeedValue) + "\xEF\xBC\x9A"
                                   "4"},
    };
    for (const Case& c : cases) {
        auto* slider = window_->GetControlAs<DUI::LightSlider>(c.slider);
        const LightRecord before = Row(kModeFlowing);
        const sim::SimMouseState mouse_before = Mouse();
        // Presses on the slider's vertical middle, at the thumb's current position, and drags to
        // the thumb centre for the target value.
        const int y = slider->GetRect().Height() / 2;
        // Clearing first means Writes holds only what the drag itself sends.
        Sim()->ClearWrites();
        ASSERT_TRUE(DUI::Testing::Press(slider, DUI::Point{slider->ThumbCentre(slider->GetPos()), y}));
        ASSERT_TRUE(DUI::Testing::MoveHeld(slider, DUI::Point{slider->ThumbCentre(c.drag_to), y}));
        ASSERT_TRUE(Settle());  // anything sent while dragging has reached the mouse by now
        EXPECT_EQ(Title(c.label), c.while_dragging);
        EXPECT_EQ(Row(kModeFlowing), before) << "nothing stored while dragging";
        EXPECT_TRUE(Sim()->Writes().empty()) << "nothing sent while dragging";

        ASSERT_TRUE(DUI::Testing::Release(slider, DUI::Point{slider->ThumbCentre(c.drag_to), y}));
        EXPECT_EQ(Title(c.label), c.after_release);
        const LightRecord after = Row(kModeFlowing);
        const bool brightness = c.slider == kBrightnessSlider;
        // Only the dragged value changes in the row, and likewise on the mouse below.
        EXPECT_EQ(brightness ? after.brightness : after.speed, c.drag_to);
        EXPECT_EQ(brightness ? after.speed : after.brightness, brightness ? before.speed : before.brightness);
        ASSERT_TRUE(WaitUntil([&] {
            const sim::SimMouseState now = Mouse();
            return (brightness ? now.light_brightness : now.light_speed) == c.drag_to;
        })) << "the mouse gets the value once released";
        EXPECT_EQ(Mouse().light_effect, kModeFlowing);
        EXPECT_EQ(brightness ? Mouse().light_speed : Mouse().light_brightness,
                  brightness ? mouse_before.light_speed : mouse_before.light_brightness);
    }
}

TEST_F(LightingPageTest, ColourFieldsClampAndApplyTheComposedColour) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeSteady));
    // Red is typed last, so the clamp from 300 to 255 is applied when all three parts are known.
    // The composed colour is ComposeColour(255, 16, 32).
    Type(kGreenField, "16");
    Type(kBlueField, "32");
    Type(kRedField, "300");
    EXPECT_EQ(Field(kRedField), "255");
    const std::uint32_t expected = lighting::ComposeColour(255, 16, 32);
    // Colours are stored as signed 32-bit values, so they are cast before comparing with the
    // unsigned composed colour.
    EXPECT_EQ(static_cast<std::uint32_t>(Row(kModeSteady).color_values[0]), expected);
    EXPECT_EQ(window_->GetControlAs<DUI::CArea>(kPreview)->GetFillColor(), expected);
    ASSERT_TRUE(WaitUntil([&] { return Mouse().light_colours[0] == expected; }));
}

TEST_F(LightingPageTest, APresetGoesToTheCheckedSlotAndAllSevenAreStored) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeBreathing));
    const int green_preset = kFirstPreset + 4;
    const std::uint32_t green = lighting::kPresetColours[4];
    // The checked slot decides where the preset goes; slot 3 is checked first.
    ASSERT_TRUE(Click(kFirstSlot + 2));  // slot 3
    ASSERT_TRUE(Click(green_preset));
    EXPECT_EQ(window_->GetControlAs<DUI::CColorButton>(kFirstSlot + 2)->GetColor(), green);
    EXPECT_TRUE(window_->GetControlAs<DUI::CColorButton>(kFirstSlot + 2)->GetCheck());
    const LightRecord row = Row(kModeBreathing);
    // Collected from the buttons and compared with the stored row slot by slot, then sent to the
    // mouse as one seven-colour array.
    std::array<std::uint32_t, 7> slot_colours{};
    for (int i = 0; i < 7; ++i) {
        slot_colours[i] = window_->GetControlAs<DUI::CColorButton>(kFirstSlot + i)->GetColor();
        EXPECT_EQ(static_cast<std::uint32_t>(row.color_values[i]), slot_colours[i]) << "slot " << i + 1;
    }
    EXPECT_EQ(slot_colours[2], green);
    EXPECT_EQ(slot_colours[0], 0x0000FFu) << "the other slot_colours keep their colours";
    EXPECT_EQ(Field(kGreenField), "255");
    ASSERT_TRUE(WaitUntil([&] { return Mouse().light_colours == slot_colours; }))
        << "the mouse gets all seven";

    // Steady has no slots: only its first colour changes.
    ASSERT_TRUE(ChooseMode(kModeSteady));
    // Only colour 0 of steady's row may change; every other field must keep its earlier value.
    const LightRecord steady_before = Row(kModeSteady);
    ASSERT_TRUE(Click(kFirstPreset + 1));
    LightRecord steady_expected = steady_before;
    steady_expected.color_values[0] = static_cast<std::int32_t>(lighting::kPresetColours[1]);
    EXPECT_EQ(Row(kModeSteady), steady_expected);
    EXPECT_EQ(Row(kModeBreathing).color_values, row.color_values) << "breathing's colours are untouched";
}

TEST_F(LightingPageTest, ThePaletteAppliesItsColourWhenThePickEnds) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeSteady));
    // Checks a preset first, so the drag below is seen to uncheck it.
    ASSERT_TRUE(Click(kFirstPreset + 2));
    auto* palette = window_->GetControlAs<DUI::MPalette>(kPalette);
    const LightRecord before = Row(kModeSteady);
    // The press and move without a release keep the pick open, so the fields follow but the store
    // does not.
    ASSERT_TRUE(DUI::Testing::Press(palette, DUI::Point{40, 30}));
    ASSERT_TRUE(DUI::Testing::MoveHeld(palette, DUI::Point{90, 40}));
    const lighting::ColourParts shown = lighting::SplitColour(palette->GetSelectColor());
    EXPECT_EQ(Field(kRedField), std::to_string(shown.red)) << "the fields follow the drag";
    EXPECT_EQ(Row(kModeSteady), before) << "nothing stored before the pick ends";
    EXPECT_FALSE(window_->GetControlAs<DUI::CColorButton>(kFirstPreset + 2)->GetCheck());
    // The release ends the pick and stores the palette's current colour as steady's first colour.
    ASSERT_TRUE(DUI::Testing::Release(palette, DUI::Point{90, 40}));
    EXPECT_EQ(static_cast<std::uint32_t>(Row(kModeSteady).color_values[0]), palette->GetSelectColor());
}

TEST_F(LightingPageTest, CancellingTheResetSendsNothingAndConfirmingRestoresTheMouse) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeBreathing));
    ASSERT_TRUE(Settle());
    // Writes are cleared after settling, so an empty list after Cancel means the cancelled reset
    // sent nothing.
    Sim()->ClearWrites();
    ClickWhenShown(kMessageBoxName, 34);  // Cancel
    ASSERT_TRUE(Click(kReset));
    // One window seen means the confirmation box was shown and cancelled.
    ASSERT_EQ(seen_.size(), 1u);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Sim()->Writes().empty());
    EXPECT_EQ(Mouse().lighting_restores, 0);

    // The mouse restores its lighting and reports its mode; the page shows it.
    ClickWhenShown(kMessageBoxName, 33);  // OK
    ASSERT_TRUE(Click(kReset));
    ASSERT_TRUE(WaitUntil([this] { return Mouse().lighting_restores == 1; }));
    // The mode is taken from whatever the mouse reports after restoring, not assumed, and the box
    // and store must then follow it.
    const int reported = Mouse().light_effect;
    ASSERT_TRUE(WaitUntil([&] { return ModeBox()->GetCurData() == reported; }));
    EXPECT_EQ(Store().GetActiveLightMode(Profile()), reported);
}

TEST_F(LightingPageTest, ALanguageChangeRenamesTheModesAndRebuildsTheLabels) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeBreathing));
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    EXPECT_EQ(ModeBox()->GetItemText(1), Text(text::kModeBreathing));
    EXPECT_EQ(ModeBox()->GetCurData(), kModeBreathing) << "the shown mode stays";
    EXPECT_EQ(Title(kTitle), Text(text::kLightingTitle));
    EXPECT_EQ(Title(kBrightnessValue).rfind(Text(text::kBrightnessValue), 0), 0u);
    // Proves the comparison above is meaningful: the breathing name differs between the two
    // languages.
    EXPECT_NE(Text(text::kModeBreathing),
              LanguageTable(ProgramFolder(), kLcidEnglish).Text(text::kModeBreathing));
}

TEST_F(LightingPageTest, SwitchingTheProfileShowsItsLighting) {
    OpenAllModes();
    ASSERT_TRUE(ChooseMode(kModeBreathing));
    // A new profile gets its rows with flowing light active; write-all sends it and the page shows it.
    window_->OnWindowMessage(kMsgProfileAction, 0, 2);
    ASSERT_TRUE(WaitUntil([this] { return Mouse().light_effect == kModeFlowing; }));
    ASSERT_TRUE(WaitUntil([this] { return ModeBox()->GetCurData() == kModeFlowing; }));
    EXPECT_EQ(Profile(), 2);
    EXPECT_FALSE(Shown(kPalette));
    // Flowing shows sliders without the picker, so the height is 430, as in the mode table.
    EXPECT_EQ(BackgroundHeight(), Scaled(430));
}

TEST_F(LightingPageTest, ClosingTheTransientWindowsClosesTheModeList) {
    OpenAllModes();
    ModeBox()->ShowDropDown();
    ASSERT_TRUE(ModeBox()->IsDropped());
    // Closing the transient windows must also close an open drop-down list.
    window_->CloseTransientWindows();
    EXPECT_TRUE(WaitUntil([this] { return !ModeBox()->IsDropped(); }));
}

}  // namespace
}  // namespace tarnwick::ui::testing

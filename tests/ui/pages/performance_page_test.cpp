// The performance page offscreen against the simulated mouse: for each action, what the page
// shows, what the store holds and what the mouse received.
#include "ui/pages/performance_page.h"

#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "device/dpi_codec.h"
#include "device/worker/device_worker.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_palette.h"
#include "facette/m_tab_ctrl.h"
#include "facette/number_edit.h"
#include "facette/reporte_ctrl.h"
#include "facette/window_thread.h"
#include "features/dpi/dpi_scale.h"
#include "sim/sim_backend.h"
#include "store/setting_keys.h"
#include "ui/dpi_msg_dlg.h"
#include "ui/pages/performance_ids.h"
#include "ui/ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// Position of the performance page's tab, clicked by Enter.
constexpr int kDpiTabPosition = 2;
constexpr int kDpiTipValue = 32;  // the tip's large text
constexpr int kStrixType = 12;    // the model without sensor switches

// Drives the performance page through clicks and keys and checks three places: the controls, the
// store under the active profile and the simulated mouse's state.
class PerformancePageTest : public MainWindowTest {
  protected:
    // Opens the window on the simulated mouse, enters it and shows the performance page once the
    // first read has filled it.
    void Enter() {
        Open();
        ASSERT_TRUE(WaitListed());
        // The list shows every model; the simulated one is the Vireo (11, first) or the Strix.
        const DUI::Rect card = List()->GetCardRect(simulate_type_ == kStrixType ? 1 : 0);
        ASSERT_TRUE(DUI::Testing::Click(
            List(), DUI::Point{(card.left + card.right) / 2, (card.top + card.bottom) / 2}));
        ASSERT_TRUE(WaitEntered(text::kStateWired));
        auto* tabs = window_->GetControlAs<DUI::MTabCtrl>(kIdTabs);
        const DUI::Rect tab = tabs->GetItemRect(kDpiTabPosition);
        ASSERT_TRUE(DUI::Testing::Click(tabs, DUI::Point{tab.left + 20, tab.top + 20}));
        // Filled after the read: the stages show what the mouse holds.
        ASSERT_TRUE(WaitUntil([this] {
            const sim::SimMouseState mouse = Mouse();
            if (Page()->limits().sensor_code != Sensor() || Stages()->GetItemCount() != mouse.dpi_count ||
                Stages()->GetSelectItem() != mouse.dpi_selected)
                return false;
            // The loop runs over the mouse's stage count only after the page's count has matched
            // it, so it never reads past the page's own stages.
            for (int s = 0; s < mouse.dpi_count; ++s)
                if (Stages()->GetDPIValue(s) != MouseDpi(s)) return false;
            return true;
        }));
        // Waits for the worker to settle, so the writes and queued tasks a test checks later come
        // only from its own actions.
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Shown(kIdDpiStages));
    }

    PerformancePage* Page() { return window_->FindPage<PerformancePage>(); }
    DUI::DPIControl* Stages() { return window_->GetControlAs<DUI::DPIControl>(kIdDpiStages); }
    DUI::DPISlider* Slider() { return window_->GetControlAs<DUI::DPISlider>(kIdDpiSlider); }
    DUI::ReporteCtrl* Rates() { return window_->GetControlAs<DUI::ReporteCtrl>(kIdReportRate); }
    sim::SimMouseState Mouse() {
        return *window_->engine().simulator()->MouseState(window_->engine().sim_mouse());
    }
    // The sensor code from the worker's state, used to decode raw values and to map DPI to slider
    // positions.
    std::uint16_t Sensor() { return window_->engine().worker().context().state.sensor_code; }
    // Values come back as the store's strings, for example "8" for a report rate of 0x08.
    std::string Stored(const std::string& key) {
        std::string value;
        window_->engine().store().GetValue(window_->engine().worker().context().state.active_profile, key,
                                           value);
        return value;
    }
    // Decodes the stage's raw X value with the current sensor and variant, so checks compare DPI
    // as the page shows it rather than raw bytes.
    int MouseDpi(int stage) { return DecodeDpi(Sensor(), Mouse().dpi_raw_x[stage], variant_); }
    // Waits until the mouse holds what `holds` checks (the worker sends in its own time).
    bool WaitMouse(const std::function<bool(const sim::SimMouseState&)>& holds) {
        return WaitUntil([&] { return holds(Mouse()); });
    }
    // Counts every write so far on the command interface whose second byte is `command`; tests
    // compare counts taken before and after an action. The size check keeps a one-byte write from
    // being read past its end.
    int WritesOf(std::uint8_t command) {
        int count = 0;
        for (const sim::SimWrite& write : window_->engine().simulator()->Writes())
            if (write.interface_number == sim::kSimCommandInterface && write.bytes.size() > 1 &&
                write.bytes[1] == command)
                ++count;
        return count;
    }
    bool ClickStage(int stage) {
        const DUI::Rect card = Stages()->GetItemRect(stage);
        return DUI::Testing::Click(Stages(), DUI::Point{card.left + 6, card.bottom - 6});
    }
    // Types into the selected stage's field and confirms with Enter.
    void TypeDpi(const std::string& typed) {
        // Clearing first makes the typed text replace the value instead of adding to it.
        Stages()->LineEdit()->clear();
        ASSERT_TRUE(DUI::Testing::TypeText(Stages(), typed));
        ASSERT_TRUE(DUI::Testing::PressKey(Stages(), Qt::Key_Return));
    }
    // Stage 1 chosen by a click and the focus on the stage cards (not the value field), where
    // the stage control's own keys act.
    bool FocusFirstStageCards() {
        // Waiting until the mouse has stage 0 keeps that send from arriving after the sends caused
        // by the keys that follow.
        if (!ClickStage(0) || !WaitMouse([](const sim::SimMouseState& m) { return m.dpi_selected == 0; }))
            return false;
        if (!DUI::Testing::Focus(Stages())) return false;
        Stages()->Widget()->setFocus();
        return true;
    }
    std::string TipText() { return DUI::Testing::ShownText(window_->dpi_tip()->GetControl(kDpiTipValue)); }
};

// Keyboard only: the stage control's arrows choose a stage, the slider's keys end each step as a
// release does, so every step is shown, stored and sent as after a drag.
TEST_F(PerformancePageTest, KeysChooseAStageAndMoveTheSliderAsADragWould) {
    Enter();
    ASSERT_TRUE(FocusFirstStageCards());
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Right));
    // Right moves the selection from stage 0 to stage 1, which is stored and sent as a click would
    // be.
    EXPECT_EQ(Stages()->GetSelectItem(), 1);
    EXPECT_EQ(Stored(setting::kDpiIndex), "1");
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.dpi_selected == 1; }));

    ASSERT_TRUE(DUI::Testing::Focus(Slider()));
    const int start = Slider()->GetPos();
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Right));
    // One key step moves one slider position, and the stage takes that position's DPI for this
    // sensor and variant.
    ASSERT_EQ(Slider()->GetPos(), start + 1);
    const int dpi = dpi::DpiOfPosition(Sensor(), variant_, start + 1);
    EXPECT_EQ(Stages()->GetDPIValue(1), dpi);
    EXPECT_EQ(Stored(setting::DpiGroupValue(1)), std::to_string(dpi));
    ASSERT_TRUE(WaitUntil([&] { return MouseDpi(1) == dpi; }));

    // End moves to the last position, which maps to the sensor's maximum DPI.
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_End));
    EXPECT_EQ(Stages()->GetDPIValue(1), Page()->limits().max_dpi);
    EXPECT_EQ(Stored(setting::DpiGroupValue(1)), std::to_string(Page()->limits().max_dpi));
    ASSERT_TRUE(WaitUntil([&] { return MouseDpi(1) == Page()->limits().max_dpi; }));
    // The other stages are untouched.
    EXPECT_EQ(MouseDpi(0), Stages()->GetDPIValue(0));
}

TEST_F(PerformancePageTest, ChoosingAStageStoresSendsAndShowsItsTipOnce) {
    Enter();
    // The count is taken first, so writes from entering are not counted.
    const int before = WritesOf(0x03);
    ASSERT_TRUE(ClickStage(2));
    EXPECT_EQ(Stages()->GetSelectItem(), 2);
    EXPECT_EQ(Stored(setting::kDpiIndex), "2");
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.dpi_selected == 2; }));
    EXPECT_EQ(Slider()->GetPos(), dpi::PositionOfDpi(Sensor(), variant_, Stages()->GetDPIValue(2)));
    EXPECT_TRUE(window_->dpi_tip()->IsVisible());
    EXPECT_EQ(TipText(), std::to_string(Stages()->GetDPIValue(2)));
    EXPECT_EQ(WritesOf(0x03), before + 1);

    // The stage already selected: stored again, the slider placed, nothing sent (anything sent
    // would be queued by the click and sent before the worker settles).
    ASSERT_TRUE(ClickStage(2));
    EXPECT_EQ(window_->engine().worker().QueuedTasks(), 0u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(WritesOf(0x03), before + 1);
}

TEST_F(PerformancePageTest, DraggingTheSliderStoresEachStepAndSendsOnRelease) {
    Enter();
    ASSERT_TRUE(ClickStage(1));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.dpi_selected == 1; }));
    // The target is the slider position of 5000, and the drag ends at that position's x.
    const int target = dpi::PositionOfDpi(Sensor(), variant_, 5000);
    const int from_x = Slider()->XOfPos(Slider()->GetPos());
    const int y = 10;
    ASSERT_TRUE(DUI::Testing::Drag(Slider(), DUI::Point{from_x, y}, DUI::Point{Slider()->XOfPos(target), y}));
    const int dpi = dpi::DpiOfPosition(Sensor(), variant_, Slider()->GetPos());
    EXPECT_EQ(Slider()->GetPos(), target);
    EXPECT_EQ(dpi, 5000);
    EXPECT_EQ(Stages()->GetDPIValue(1), dpi);
    EXPECT_EQ(Stored(setting::DpiGroupValue(1)), std::to_string(dpi));
    ASSERT_TRUE(WaitUntil([&] { return MouseDpi(1) == dpi; }));

    // A drag released beyond the end gives the sensor's maximum.
    ASSERT_TRUE(DUI::Testing::Drag(Slider(), DUI::Point{Slider()->XOfPos(target), y},
                                   DUI::Point{Slider()->GetRect().Width() + 200, y}));
    EXPECT_EQ(Stages()->GetDPIValue(1), Page()->limits().max_dpi);
    ASSERT_TRUE(WaitUntil([&] { return MouseDpi(1) == Page()->limits().max_dpi; }));
}

struct TypedCase {
    std::uint8_t sensor;
    std::vector<std::pair<std::string, int>> typed;  // typed text, the value kept
};

// Runs each TypedCase through the performance page fixture.
class TypedDpiTest : public PerformancePageTest, public ::testing::WithParamInterface<TypedCase> {};

// The four sensors whose rules used to disagree with the wire, and one plain one: whatever is
// typed is shown, stored and read back from the mouse as the same value.
TEST_P(TypedDpiTest, TypedValuesOnAndOffTheGridReadBackUnchanged) {
    const TypedCase& c = GetParam();
    // Set before Enter, so the simulated mouse reports this sensor from its first read; the
    // referenced parameter lives for the whole test.
    sim_config_ = [&c](sim::SimMouseConfig& config) { config.sensor_code = c.sensor; };
    Enter();
    ASSERT_EQ(Sensor(), c.sensor);
    ASSERT_TRUE(ClickStage(0));
    // The pairs run in order on stage 0, each typed over the value the previous one left.
    for (const auto& [typed, kept] : c.typed) {
        TypeDpi(typed);
        // The field shows the kept value, not the typed text: for sensor 0x05, "12345" becomes
        // 12000.
        EXPECT_EQ(Stages()->GetEditText(), std::to_string(kept)) << typed;
        EXPECT_EQ(Stages()->GetDPIValue(0), kept) << typed;
        EXPECT_EQ(Stored(setting::DpiGroupValue(0)), std::to_string(kept)) << typed;
        EXPECT_EQ(Slider()->GetPos(), dpi::PositionOfDpi(c.sensor, variant_, kept)) << typed;
        // The mouse's value is read back and decoded, so a value the page keeps but the mouse does
        // not hold fails here.
        EXPECT_TRUE(WaitUntil([&] { return MouseDpi(0) == kept; })) << typed << " mouse " << MouseDpi(0);
    }
}

// The names use the sensor code in decimal: std::to_string promotes the uint8_t to int, so 0x19
// gives Sensor25.
INSTANTIATE_TEST_SUITE_P(
    Sensors, TypedDpiTest,
    ::testing::Values(TypedCase{0x05, {{"6550", 6500}, {"6400", 6400}, {"12345", 12000}, {"75", 50}}},
                      TypedCase{0x19, {{"30000", 30000}, {"16500", 16000}, {"17999", 17000}, {"50", 100}}},
                      TypedCase{0x26, {{"5100", 5000}, {"5600", 5500}, {"150", 200}, {"10000", 10000}}},
                      TypedCase{0x95, {{"50", 100}, {"175", 150}, {"26000", 26000}}},
                      TypedCase{0x11, {{"12500", 13000}, {"10050", 10000}, {"30000", 24000}}}),
    [](const auto& param_info) { return "Sensor" + std::to_string(param_info.param.sensor); });

TEST_F(PerformancePageTest, AStageCountBelowTheSelectedStageSelectsTheLastInUse) {
    Enter();
    // Stage 3 is selected first, so choosing two stages leaves the selection beyond the last stage
    // in use.
    ASSERT_TRUE(ClickStage(3));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.dpi_selected == 3; }));
    auto* count = window_->GetControlAs<DUI::MComboBox>(kIdStageCount);
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(count, 1));  // "2"
    EXPECT_EQ(Stages()->GetItemCount(), 2);
    EXPECT_EQ(Stages()->GetSelectItem(), 1);
    EXPECT_EQ(Stored(setting::kDpiCount), "2");
    EXPECT_EQ(Stored(setting::kDpiIndex), "1");
    ASSERT_TRUE(
        WaitMouse([](const sim::SimMouseState& m) { return m.dpi_count == 2 && m.dpi_selected == 1; }));
}

TEST_F(PerformancePageTest, AStageColourFromThePaletteIsShownStoredAndSent) {
    Enter();
    bool answered = false;
    // Posted before the click, which opens the palette modally and returns only when it closes, so
    // this runs inside that dialog's loop and answers it.
    DUI::PostToWindowThread([&answered] {
        auto* palette = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("PaletteDlg"));
        // If no palette shows, answered stays false and the assertion after the click fails.
        if (!palette) return;
        DUI::Testing::Click(palette->GetControl(41));  // preset 0xFF0000
        DUI::Testing::Click(palette->GetControl(48));  // apply
        answered = true;
    });
    const DUI::Rect bar = Stages()->GetColorRect(0);
    // The click lands inside stage 0's colour bar, 10 px right of and 5 px below its corner, which
    // opens the palette.
    ASSERT_TRUE(DUI::Testing::Click(Stages(), DUI::Point{bar.left + 10, bar.top + 5}));
    ASSERT_TRUE(answered);
    EXPECT_EQ(Stages()->GetDPIColorValue(0), 0xFF0000u);
    EXPECT_EQ(Stored(setting::DpiGroupRgb(0)), std::to_string(0xFF0000));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.dpi_colours[0] == 0xFF0000u; }));

    // Closed without a colour: nothing changes.
    const int colour_writes = WritesOf(0x04);
    DUI::PostToWindowThread([] {
        if (auto* palette = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("PaletteDlg")))
            DUI::Testing::Click(palette->GetControl(31));
    });
    ASSERT_TRUE(DUI::Testing::Click(Stages(), DUI::Point{bar.left + 10, bar.top + 5}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stages()->GetDPIColorValue(0), 0xFF0000u);
    EXPECT_EQ(WritesOf(0x04), colour_writes);
}

// Runs `act` on the palette dialog once it shows (the menu key opens it modally).
void WhenPaletteShows(QWidget* context, std::function<void(DUI::MDialog&)> act, int tries = 2000) {
    // QTimer::singleShot with a context object drops the callback once that object is destroyed;
    // each miss schedules another try 5 ms later, up to 2000 tries.
    QTimer::singleShot(5, context, [context, act, tries] {
        if (auto* palette = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("PaletteDlg"))) {
            act(*palette);
            return;
        }
        if (tries > 0) WhenPaletteShows(context, act, tries - 1);
    });
}

// Tabs through `dialog` until `control` has the focus; false when a round never reaches it.
bool TabTo(DUI::MDialog& dialog, DUI::MControl* control) {
    // Focus is checked before each Tab, so a control that already has it takes no key; 30 Tabs
    // bound one round through the dialog.
    for (int step = 0; step < 30; ++step) {
        if (DUI::Testing::FocusedControl(&dialog) == control) return true;
        DUI::Testing::SendKey(&dialog, Qt::Key_Tab);
    }
    // One more check after the last Tab, which the loop would not otherwise make.
    return DUI::Testing::FocusedControl(&dialog) == control;
}

TEST_F(PerformancePageTest, AStageColourChosenByKeysIsShownStoredAndSent) {
    Enter();
    // Stage 1 is selected by keys, so the palette opened below edits stage 1.
    ASSERT_TRUE(FocusFirstStageCards());
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Right));
    ASSERT_EQ(Stages()->GetSelectItem(), 1);
    const DUI::ColorRef before = Stages()->GetDPIColorValue(1);
    const DUI::ColorRef other = Mouse().dpi_colours[0];

    // In the palette, keys only: Tab to the colour field, move the point, Tab to Apply, Enter.
    bool answered = false;
    DUI::ColorRef chosen = 0;
    std::string fields;
    // Scheduled before the menu key, so the retries run from the timer inside the palette's modal
    // loop and answer it by keys alone.
    WhenPaletteShows(window_->Widget(), [&](DUI::MDialog& palette) {
        auto* field = palette.GetControlAs<DUI::MPalette>(32);
        if (!field || !TabTo(palette, field)) return;
        // End, PageDown and Left move the field's point; the test does not fix the colour it lands
        // on, only that it differs from the old one.
        DUI::Testing::SendKey(&palette, Qt::Key_End);
        DUI::Testing::SendKey(&palette, Qt::Key_PageDown);
        DUI::Testing::SendKey(&palette, Qt::Key_Left);
        chosen = field->GetSelectColor();
        // Collects the three fields' texts in control order, each followed by a space.
        for (int id : {37, 38, 39}) fields += DUI::Testing::ShownText(palette.GetControl(id)) + " ";
        if (!TabTo(palette, palette.GetControl(48))) return;
        answered = DUI::Testing::SendKey(&palette, Qt::Key_Return);
    });
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Menu));
    ASSERT_TRUE(answered);
    ASSERT_NE(chosen, before);
    // The dialog's fields followed the keys.
    EXPECT_EQ(fields, std::to_string(chosen & 0xFF) + " " + std::to_string((chosen >> 8) & 0xFF) + " " +
                          std::to_string((chosen >> 16) & 0xFF) + " ");

    // Shown on the stage's colour bar, stored, sent; the other stage keeps its colour.
    EXPECT_EQ(Stages()->GetDPIColorValue(1), chosen);
    const DUI::Rect bar = Stages()->GetColorRect(1);
    // Grabs the stage control as drawn and reads the pixel at the bar's centre, one row down, so
    // the check covers painting as well as the stored value.
    const QImage drawn = Stages()->Widget()->grab().toImage();
    const QColor centre = drawn.pixelColor((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2 + 1);
    EXPECT_EQ(DUI::ColorRefFromRgb(centre.red(), centre.green(), centre.blue()), chosen);
    EXPECT_EQ(Stored(setting::DpiGroupRgb(1)), std::to_string(chosen));
    ASSERT_TRUE(WaitMouse([chosen](const sim::SimMouseState& m) { return m.dpi_colours[1] == chosen; }));
    EXPECT_EQ(Mouse().dpi_colours[0], other);
    EXPECT_EQ(Stages()->GetSelectItem(), 1);
}

TEST_F(PerformancePageTest, EveryOptionIsStoredAndReachesTheMouse) {
    Enter();
    ASSERT_TRUE(Shown(kIdLiftOffHigh));
    ASSERT_TRUE(Shown(kIdSensorHelp));
    // Report rate: 125 Hz.
    const DUI::Rect first = Rates()->GetItemRect(0);
    ASSERT_TRUE(DUI::Testing::Click(Rates(), DUI::Point{first.left + 5, first.top + 5}));
    EXPECT_EQ(Rates()->GetCurData(), 0x08);
    EXPECT_EQ(Stored(setting::kReportRate), "8");
    EXPECT_EQ(Stored(setting::kReportRateWireless), "8");
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.report_rate == 0x08; }));
    // Lift-off 2.0 mm.
    ASSERT_TRUE(Click(kIdLiftOffHigh));
    EXPECT_EQ(Stored(setting::kLiftoffHeight), "2");
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.liftoff == 2; }));
    // Sensor switches: the third is stored only; the first reaches the mouse.
    ASSERT_TRUE(DUI::Testing::Click(Page()->sensor_switch(2)));
    EXPECT_EQ(Stored(setting::kSensorFlag), "16");
    ASSERT_TRUE(DUI::Testing::Click(Page()->sensor_switch(0)));
    EXPECT_EQ(Stored(setting::kSensorFlag), "20");
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.first_sensor && !m.second_sensor; }));
    // Response time: typed beyond the bounds, shown and stored bounded, sent on Enter.
    auto* response = window_->GetControlAs<DUI::NumberEdit>(kIdResponseTime);
    // Clearing the title first makes the typed text the whole value.
    response->SetTitle("");
    ASSERT_TRUE(DUI::Testing::TypeText(response, "35"));
    // 35 is held at the bound 20 while typing, before Enter is pressed.
    EXPECT_EQ(response->GetTitle(), "20");
    EXPECT_EQ(Stored(setting::kButtonRespondTime), "20");
    ASSERT_TRUE(DUI::Testing::PressKey(response, Qt::Key_Return));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.button_response == 20; }));
    response->SetTitle("");
    // -3 is held at 0; no Enter follows, and the last wait below still expects 0 on the mouse.
    ASSERT_TRUE(DUI::Testing::TypeText(response, "-3"));
    EXPECT_EQ(response->GetTitle(), "0");
    EXPECT_EQ(Stored(setting::kButtonRespondTime), "0");
    // Sleep: 30 minutes (the last item).
    auto* sleep = window_->GetControlAs<DUI::MComboBox>(kIdSleepTime);
    // Eight sleep times here; the last, item 7, stores 180 and shows 30 minutes.
    ASSERT_EQ(sleep->GetCount(), 8);
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(sleep, 7));
    EXPECT_EQ(Stored(setting::kSleepLight), "180");
    EXPECT_EQ(sleep->GetTitle(), "30 " + Text(text::kMinutesUnit));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.sleep_time == 180; }));
    // Wake on move and lights off while moving.
    const bool waking = window_->GetControlAs<DUI::CCheckButton>(kIdWakeOnMove)->GetCheck();
    ASSERT_TRUE(Click(kIdWakeOnMove));
    EXPECT_EQ(Stored(setting::kMoveWakeup), waking ? "0" : "1");
    ASSERT_TRUE(Click(kIdLightsOffMoving));
    EXPECT_EQ(Stored(setting::kMoveCloseLight), "1");
    ASSERT_TRUE(WaitMouse([waking](const sim::SimMouseState& m) {
        return m.wake_on_move == (waking ? 0 : 1) && m.lights_off_moving == 1 && m.button_response == 0;
    }));
}

TEST_F(PerformancePageTest, AModelWithoutSensorOptionsHidesThemAndMovesThePowerOptionsUp) {
    simulate_type_ = kStrixType;  // the Strix: lift-off shown, sensor switches not
    Enter();
    EXPECT_TRUE(Shown(kIdLiftOffHigh));
    EXPECT_FALSE(Shown(kIdSensorArea));
    EXPECT_FALSE(Shown(kIdSensorHelp));
    EXPECT_FALSE(Page()->sensor_switch(0)->IsShown());
    const int power_top = Control(kIdPowerArea)->GetRect().top;
    // The power area starts less than 40 px below the lift-off area's bottom, so it has moved up
    // into the space of the hidden sensor options.
    EXPECT_LT(power_top, Control(kIdLiftOffArea)->GetRect().bottom + 40);
}

TEST_F(PerformancePageTest, VariantBAlwaysShowsLiftOffAndSensorAndHasNineSleepTimes) {
    variant_ = Variant::B;
    simulate_type_ = kStrixType;
    Enter();
    EXPECT_TRUE(Shown(kIdLiftOffHigh));
    EXPECT_TRUE(Shown(kIdSensorHelp));
    auto* sleep = window_->GetControlAs<DUI::MComboBox>(kIdSleepTime);
    // Nine sleep times in variant B against eight in the default variant.
    ASSERT_EQ(sleep->GetCount(), 9);
    EXPECT_EQ(sleep->GetItemData(5), 36);
    EXPECT_EQ(sleep->GetItemText(5), "6 " + Text(text::kMinutesUnit));
    // The default button asks the mouse for its own default rate.
    ASSERT_TRUE(Click(kIdRateDefault));
    // Exactly one default-rate request reaches the mouse.
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.rate_cycles == 1; }));
}

TEST_F(PerformancePageTest, AFourThousandHertzMouseIsOfferedUpToOneThousand) {
    // With this capability the highest rate index is 6 and only four rates, 125 to 1000 Hz, are
    // offered.
    sim_config_ = [](sim::SimMouseConfig& config) { config.rate_capability = 0x20; };
    Enter();
    // The capability comes with the read, so the index is awaited rather than checked at once.
    ASSERT_TRUE(WaitUntil([this] { return Page()->highest_rate_index() == 6; }));
    ASSERT_EQ(Rates()->GetCount(), 4);
    EXPECT_EQ(Rates()->GetItemText(0), "125Hz");
    EXPECT_EQ(Rates()->GetItemText(3), "1000Hz");
}

TEST_F(PerformancePageTest, AnEightThousandHertzMouseKeepsItsSevenRatesAfterTheDefaultButton) {
    sim_config_ = [](sim::SimMouseConfig& config) { config.rate_capability = 0x40; };
    Enter();
    ASSERT_TRUE(WaitUntil([this] { return Rates()->GetCount() == 7; }));
    const DUI::Rect fastest = Rates()->GetItemRect(6);
    ASSERT_TRUE(DUI::Testing::Click(Rates(), DUI::Point{fastest.left + 5, fastest.top + 5}));
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.report_rate == 0x40; }));
    ASSERT_TRUE(Click(kIdRateDefault));
    // Worked: the stored rate becomes "1" and the chosen item's data 0x01, yet the list keeps its
    // seven items up to 8000 Hz.
    EXPECT_EQ(Stored(setting::kReportRate), "1");  // the description's default
    EXPECT_EQ(Rates()->GetCurData(), 0x01);
    ASSERT_TRUE(WaitMouse([](const sim::SimMouseState& m) { return m.report_rate == 0x01; }));
    EXPECT_EQ(Page()->highest_rate_index(), 7);
    EXPECT_EQ(Rates()->GetCount(), 7);
    EXPECT_EQ(Rates()->GetItemText(6), "8000Hz");
}

TEST_F(PerformancePageTest, ResetAsksFirstAndRestoresTheDescriptionStages) {
    Enter();
    ASSERT_TRUE(ClickStage(0));
    TypeDpi("5000");
    ASSERT_TRUE(WaitUntil([&] { return MouseDpi(0) == 5000; }));
    // Cancelled: nothing restored.
    DUI::PostToWindowThread([] {
        if (auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"))) box->DoCancel();
    });
    ASSERT_TRUE(Click(kIdDpiReset));
    // Settle lets any send finish before the mouse is checked, and 5000 must still be there.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stored(setting::DpiGroupValue(0)), "5000");
    EXPECT_EQ(MouseDpi(0), 5000);
    // Confirmed: the description's stages in the store, on the page and in the mouse.
    DUI::PostToWindowThread([] {
        if (auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"))) box->DoOK();
    });
    ASSERT_TRUE(Click(kIdDpiReset));
    // Both the store and the mouse are polled, since the restore reaches them through the worker.
    ASSERT_TRUE(WaitUntil([&] { return Stored(setting::DpiGroupValue(0)) == "400" && MouseDpi(0) == 400; }));
    ASSERT_TRUE(WaitUntil([&] { return Stages()->GetDPIValue(0) == 400; }));
    EXPECT_EQ(Stages()->GetItemCount(), std::stoi(Stored(setting::kDpiCount)));
}

TEST_F(PerformancePageTest, TheMouseSettingsButtonStartsTheDesktopsProgramWithoutAShell) {
    // A script in its own folder, named like the desktop's mouse settings program, writes its
    // arguments to the marker file so the test can see how it was started.
    const std::filesystem::path bin = temp_.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path marker = temp_.path() / "started.txt";
    {
        std::ofstream script(bin / "gnome-control-center");
        script << "#!/bin/sh\necho \"$@\" > '" << marker.string() << "'\n";
    }
    // owner_all makes the script executable; without it the program could not be started.
    std::filesystem::permissions(bin / "gnome-control-center", std::filesystem::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* old_desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string saved_desktop = old_desktop ? old_desktop : "";
    // The script's folder goes first in PATH, so it is found before any installed program of the
    // same name.
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    // The page reads the environment while Enter makes it, so the old values are restored right
    // after; Enter is a void helper, so its failed assertions return only from Enter and the
    // restore still runs.
    Enter();
    setenv("PATH", old_path.c_str(), 1);
    if (old_desktop) {
        setenv("XDG_CURRENT_DESKTOP", saved_desktop.c_str(), 1);
    } else {
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    // The command keeps the full path found when the page was made, so the restored PATH no longer
    // matters when the button is clicked.
    EXPECT_EQ(Page()->mouse_settings_command(),
              (std::vector<std::string>{(bin / "gnome-control-center").string(), "mouse"}));
    ASSERT_TRUE(Shown(kIdMouseSettings));
    ASSERT_TRUE(Click(kIdMouseSettings));
    // Waits for a non-empty marker, since the file can exist before the script has written to it.
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; }));
    std::ifstream started(marker);
    std::string line;
    std::getline(started, line);
    EXPECT_EQ(line, "mouse");
}

TEST_F(PerformancePageTest, WithoutAKnownDesktopTheMouseSettingsButtonIsHidden) {
    const char* old_desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string saved = old_desktop ? old_desktop : "";
    // A desktop name the page does not know, so it finds no command.
    setenv("XDG_CURRENT_DESKTOP", "no-such-desktop", 1);
    Enter();
    if (old_desktop) {
        setenv("XDG_CURRENT_DESKTOP", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    EXPECT_TRUE(Page()->mouse_settings_command().empty());
    EXPECT_FALSE(Shown(kIdMouseSettings));
}

TEST_F(PerformancePageTest, ALanguageChangeReappliesThePageTexts) {
    Enter();
    EXPECT_EQ(Title(kIdRateHeading), Text(text::kReportRateHeading));
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    // Text gives the string in the current language, so the same expression now expects the
    // Chinese text.
    EXPECT_EQ(Title(kIdRateHeading), Text(text::kReportRateHeading));
    EXPECT_EQ(Title(kIdDpiHeading), Text(text::kDpiStagesHeading));
    EXPECT_EQ(DUI::Testing::ShownText(Page()->sensor_switch(0)), Text(text::kAngleSnapping));
    // The help tooltip is checked only for containing its eighth line.
    EXPECT_NE(Control(kIdSensorHelp)->GetTooltip().find(Text(text::kSensorHelpLine8)), std::string::npos);
    auto* sleep = window_->GetControlAs<DUI::MComboBox>(kIdSleepTime);
    EXPECT_EQ(sleep->GetItemText(0), "10 " + Text(text::kSecondsUnit));
}

TEST_F(PerformancePageTest, ClosingTheTransientWindowsTakesTheFocusFromTheStageField) {
    Enter();
    ASSERT_TRUE(DUI::Testing::Focus(Stages()));
    // Only the stage field's loss of focus is checked, and it is awaited since it may come after
    // the call returns.
    window_->CloseTransientWindows();
    ASSERT_TRUE(WaitUntil([this] { return !Stages()->EditHasFocus(); }));
}

// The mouse's DPI button right after the footer's "Restore defaults": the first press is seen.
TEST_F(PerformancePageTest, TheFirstDpiButtonPressAfterRestoreDefaultsSelectsTheNextStage) {
    Enter();
    // Posted before the footer's restore click, which opens the confirmation box modally; this
    // confirms it.
    DUI::PostToWindowThread([] {
        if (auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"))) box->DoOK();
    });
    ASSERT_TRUE(Click(kIdRestoreButton));
    // One reset counted by the simulated mouse shows that the confirmed click reached it.
    ASSERT_TRUE(WaitUntil([this] { return Mouse().factory_resets == 1; }));
    // The press must come after the read that follows the reset, not race with it.
    ASSERT_TRUE(Settle());
    // Store and mouse agree on the selected stage before the press, so a differing next selection
    // can only come from the press.
    ASSERT_EQ(std::to_string(Mouse().dpi_selected), Stored(setting::kDpiIndex));
    const int shown = Stages()->GetSelectItem();
    // The simulator presses the mouse's DPI button and moves the mouse's own selection, which the
    // page, the store and the tip must then follow.
    window_->engine().simulator()->PressDpiButton(window_->engine().sim_mouse());
    const int next = Mouse().dpi_selected;
    ASSERT_NE(next, shown);
    ASSERT_TRUE(WaitUntil([&] { return Stages()->GetSelectItem() == next; }));
    EXPECT_EQ(Stored(setting::kDpiIndex), std::to_string(next));
    ASSERT_TRUE(WaitUntil([&] { return window_->dpi_tip()->IsVisible(); }));
    // The tip shows the DPI of the newly selected stage.
    EXPECT_EQ(TipText(), std::to_string(Stages()->GetDPIValue(next)));
}

}  // namespace
}  // namespace tarnwick::ui::testing

// The simulator window of `tarnwick --simulate` works the mouse the main window shows.
#include "ui/sim_control_dlg.h"

#include "app/text_ids.h"
#include "device/worker/device_task.h"
#include "facette/m_button.h"
#include "sim/sim_backend.h"
#include "store/setting_keys.h"
#include "ui/engine_host.h"
#include "ui/sim_state_text.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// The simulator control whose text lists the mouse state; the state tests read it as drawn.
constexpr int kIdMouseStateText = 39;

// Each click changes the simulated link, and the main window must follow. The device leaves, comes
// back by receiver in the wireless state, leaves on link down and is entered again on link up.
TEST_F(MainWindowTest, SimulatorWindowPlugsUnplugsAndSwitchesTheLink) {
    DeviceMainDlg& window = Open();
    std::unique_ptr<SimControlDlg> simulator = SimControlDlg::Open(window);
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(WaitListed());

    ASSERT_TRUE(DUI::Testing::Click(simulator->GetControl(32)));  // "Unplug cable"
    ASSERT_TRUE(WaitNoDevice());
    ASSERT_TRUE(DUI::Testing::Click(simulator->GetControl(33)));  // "Plug receiver"
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWireless));
    ASSERT_TRUE(DUI::Testing::Click(simulator->GetControl(36)));  // "Receiver link down"
    ASSERT_TRUE(WaitNoDevice());
    ASSERT_TRUE(
        LinkUpUntilEntered([&] { DUI::Testing::Click(simulator->GetControl(35)); }));  // "Receiver link up"
}

TEST_F(MainWindowTest, SimulatorWindowShowsWhatTheMouseHoldsAfterItChanges) {
    DeviceMainDlg& window = Open();
    std::unique_ptr<SimControlDlg> simulator = SimControlDlg::Open(window);
    ASSERT_NE(simulator, nullptr);
    EXPECT_NE(simulator->MouseStateText().find("DPI stage 1: 800\n"), std::string::npos);

    sim::SimBackend& sim = *window.engine().simulator();
    sim::SimMouseState state = *sim.MouseState(window.engine().sim_mouse());
    // Stage 2 is index 1. A raw 40 shows as 2000 DPI, 50 DPI per raw unit, just as a raw 64 shows
    // as 3200 in the text test below.
    state.dpi_raw_x[1] = 40;  // 2000 DPI on the default sensor
    state.dpi_raw_y[1] = 40;
    // Key entries take three bytes each, so bytes 3 and 4 are the first two bytes of entry 1,
    // shown as "05 E9 00".
    state.key_table[3] = 0x05;
    state.key_table[4] = 0xE9;
    ASSERT_TRUE(sim.SetMouseState(window.engine().sim_mouse(), state));
    // The window hears of the change; the text is read off the control as shown.
    auto* shown = simulator->GetControl(kIdMouseStateText);
    ASSERT_NE(shown, nullptr);
    // The wait's result is not asserted; the checks that follow print the text if the change never
    // shows.
    WaitUntil([&] { return DUI::Testing::ShownText(shown).find("DPI stage 2: 2000") != std::string::npos; });
    const std::string text = DUI::Testing::ShownText(shown);
    EXPECT_NE(text.find("DPI stage 2: 2000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Key entry 1: 05 E9 00\n"), std::string::npos) << text;
    EXPECT_EQ(shown->GetAccessibleName(), "Simulated mouse state");
}

// The text follows what the mouse takes from the program and its own DPI button, with no
// clock behind it.
TEST_F(MainWindowTest, SimulatorWindowFollowsTheWritesTheMouseTakes) {
    DeviceMainDlg& window = Open();
    std::unique_ptr<SimControlDlg> simulator = SimControlDlg::Open(window);
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    ASSERT_TRUE(Settle());
    auto* shown = simulator->GetControl(kIdMouseStateText);
    ASSERT_NE(shown, nullptr);
    const auto shows = [&](const std::string& line) {
        return DUI::Testing::ShownText(shown).find(line + "\n") != std::string::npos;
    };
    EXPECT_FALSE(shows("DPI stage 2: 2000"));

    // The new value goes into the active profile's store and reaches the mouse only when the
    // worker runs the queued DPI write.
    const ProfileId profile = window.engine().worker().context().state.active_profile;
    ASSERT_TRUE(window.engine().store().SetValue(profile, setting::DpiGroupValue(1), "2000"));
    window.engine().worker().Queue(task::kWriteDpiStages);
    EXPECT_TRUE(WaitUntil([&] { return shows("DPI stage 2: 2000"); })) << DUI::Testing::ShownText(shown);

    const sim::SimMouseState before = *window.engine().simulator()->MouseState(window.engine().sim_mouse());
    // The DPI button moves the selection one stage on and wraps. With 2 stages and stage 1
    // selected, the next is (1 + 1) % 2 = 0.
    const int next = (before.dpi_selected + 1) % before.dpi_count;
    simulator->PressDpiButton();
    EXPECT_TRUE(WaitUntil([&] { return shows("Selected stage: " + std::to_string(next)); }))
        << DUI::Testing::ShownText(shown);
}

TEST(SimStateTextTest, ListsTheShownStagesBothAxesAndEveryKeyEntry) {
    sim::SimMouseState state;
    // Only two stages are listed because dpi_count is 2, and the selected stage prints as its
    // stored number, 2.
    state.dpi_count = 2;
    state.dpi_selected = 2;
    state.dpi_raw_y[1] = 64;  // 1600 x 3200 on the default sensor
    // Byte 26 is the third byte of entry 8, as 8 × 3 + 2 = 26, the last of the nine entries
    // listed.
    state.key_table[26] = 0xAB;
    const std::string text = SimStateText(state, 0x11, Variant::A);
    EXPECT_EQ(text,
              "DPI stage 1: 800\n"
              "DPI stage 2: 1600 x 3200\n"
              "Selected stage: 2\n"
              "Key entry 0: 00 00 00\nKey entry 1: 00 00 00\nKey entry 2: 00 00 00\n"
              "Key entry 3: 00 00 00\nKey entry 4: 00 00 00\nKey entry 5: 00 00 00\n"
              "Key entry 6: 00 00 00\nKey entry 7: 00 00 00\nKey entry 8: 00 00 AB");
    // A stage count beyond what the mouse keeps lists the kept stages only.
    state.dpi_count = 0x0F;
    // With 0x0F stages the list stops at stage 6, the last kept, right before the selected line.
    EXPECT_NE(SimStateText(state, 0x11, Variant::A).find("DPI stage 6: 10000\nSelected"), std::string::npos);
}

// With the simulator off, Open makes no window and returns null.
TEST_F(MainWindowTest, NoSimulatorWindowWithoutTheSimulator) {
    MainWindowOptions options = Options();
    options.simulate = false;
    window_ = std::make_unique<DeviceMainDlg>(std::move(options));
    ASSERT_TRUE(window_->CreateMainWindow(true));
    EXPECT_EQ(SimControlDlg::Open(*window_), nullptr);
}

}  // namespace
}  // namespace tarnwick::ui::testing

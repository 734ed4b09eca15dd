// The simulator window of `tarnwick --simulate` works the mouse the main window shows.
#include "ui/sim_control_dlg.h"

#include "app/text_ids.h"
#include "facette/m_button.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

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

TEST_F(MainWindowTest, NoSimulatorWindowWithoutTheSimulator) {
    MainWindowOptions options = Options();
    options.simulate = false;
    window_ = std::make_unique<DeviceMainDlg>(std::move(options));
    ASSERT_TRUE(window_->CreateMainWindow(true));
    EXPECT_EQ(SimControlDlg::Open(*window_), nullptr);
}

}  // namespace
}  // namespace tarnwick::ui::testing

// A supported mouse that refuses to open (no permission, held by another program) is never "no
// device": the no-device panel names it with its node, says why and what to do, in the user's
// language, also when it is plugged in while the program runs.
#include "app/text_ids.h"
#include "device/hid_backend.h"
#include "facette/m_combo_box.h"
#include "sim/sim_backend.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

using NoAccessTest = MainWindowTest;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(NoAccessTest, APluggedInMouseThatRefusesToOpenIsNamedWithWhatToDo) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    EngineHost& engine = window.engine();
    engine.simulator()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    EXPECT_EQ(Title(kIdNoDeviceText), Text(text::kNoDeviceMessage));

    // Plugged in without permission: the arrival probe runs on this thread after this returns.
    engine.PlugSimCable();
    engine.simulator()->RefuseOpen(engine.sim_cable(), HidOpenError::kPermissionDenied);
    ASSERT_TRUE(WaitUntil([this] { return Contains(Title(kIdNoDeviceText), Text(text::kAccessDenied)); }));
    EXPECT_TRUE(Shown(kIdNoDevicePanel));
    EXPECT_FALSE(Shown(kIdDeviceList));
    EXPECT_EQ(Title(kIdStateLabel), Text(text::kStateNoAccess));
    const std::string message = Title(kIdNoDeviceText);
    EXPECT_TRUE(
        Contains(message, "Tarnwick Vireo (" +
                              engine.simulator()->BackendPath(engine.sim_cable(), sim::kSimCommandInterface) +
                              "): " + Text(text::kAccessDenied)))
        << message;
    EXPECT_TRUE(Contains(message, Text(text::kAccessRulesAdvice))) << message;
    EXPECT_TRUE(Contains(message, "/udev/70-tarnwick.rules' /etc/udev/rules.d/")) << message;
    EXPECT_TRUE(Contains(message, "sudo udevadm control --reload-rules")) << message;

    // In the user's language, at once.
    ASSERT_TRUE(Click(kIdSettingsButton));
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(window.GetControlAs<DUI::MComboBox>(kIdLanguageList), 0));
    ASSERT_TRUE(WaitUntil([&window] { return window.lcid() == kLcidSimplifiedChinese; }));
    ASSERT_TRUE(Click(kIdPanelBack));
    EXPECT_TRUE(Contains(Title(kIdNoDeviceText), Text(text::kAccessDenied))) << Title(kIdNoDeviceText);
    EXPECT_TRUE(Contains(Title(kIdNoDeviceText), Text(text::kAccessRulesAdvice)));
    EXPECT_EQ(Title(kIdStateLabel), Text(text::kStateNoAccess));

    // Once the rules are in place and the mouse is plugged in again it is listed, and the panel
    // forgets the message. (Its removal alone is not acted upon: with no channel open, removals
    // are ignored until a refresh finds a device.)
    engine.simulator()->Unplug(engine.sim_cable());
    engine.PlugSimCable();
    ASSERT_TRUE(WaitListed());
    EXPECT_FALSE(Shown(kIdNoDevicePanel));
    engine.simulator()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    EXPECT_EQ(Title(kIdNoDeviceText), Text(text::kNoDeviceMessage));
    EXPECT_EQ(Title(kIdStateLabel), Text(text::kStateNoDevice));
}

TEST_F(NoAccessTest, AMouseHeldByAnotherProgramSaysSoWithoutTheRules) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    EngineHost& engine = window.engine();
    engine.simulator()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    engine.PlugSimCable();
    engine.simulator()->RefuseOpen(engine.sim_cable(), HidOpenError::kBusy);
    ASSERT_TRUE(WaitUntil([this] { return Contains(Title(kIdNoDeviceText), Text(text::kAccessBusy)); }));
    EXPECT_TRUE(Contains(Title(kIdNoDeviceText), Text(text::kAccessBusyAdvice)));
    EXPECT_FALSE(Contains(Title(kIdNoDeviceText), "udevadm"));
}

}  // namespace
}  // namespace tarnwick::ui::testing

// The main window driven through the simulator: the three device states, the receiver's link,
// the settings panel, the close button, the end message and the language change.
#include <filesystem>
#include <fstream>

#include "app/text_ids.h"
#include "device/worker/device_worker.h"
#include "facette/m_combo_box.h"
#include "facette/m_tab_ctrl.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// After start the list view is shown with no tabs, state label or no-device panel, and the
// simulated cable mouse registers as type 11. A click then enters it on the buttons tab.
TEST_F(MainWindowTest, StartListsTheMouseAndAClickEntersItsPages) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    EXPECT_FALSE(Shown(kIdTabs));
    EXPECT_FALSE(Shown(kIdStateLabel));
    EXPECT_FALSE(Shown(kIdNoDevicePanel));
    EXPECT_EQ(window.current_tab_item(), kTabItemHome);
    EXPECT_EQ(registry_->ReadDeviceType(), 11);

    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    EXPECT_TRUE(Shown(kIdTabBackground));
    EXPECT_TRUE(Shown(kIdBattery));
    EXPECT_TRUE(Shown(kIdProfileButton));
    EXPECT_FALSE(Shown(kIdHomePage));
    EXPECT_TRUE(Shown(kIdButtonsPage));
    EXPECT_EQ(window.current_tab_item(), kTabItemButtons);
}

TEST_F(MainWindowTest, ChoosingATabShowsItsContainerAndRemembersIt) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    auto* tabs = window.GetControlAs<DUI::MTabCtrl>(kIdTabs);
    const DUI::Rect macro_tab = tabs->GetItemRect(3);
    // Clicks 20 pixels inside the item's corner so the point lands on the tab itself.
    // ProcessEvents lets the change reach the window before the checks.
    ASSERT_TRUE(DUI::Testing::Click(tabs, DUI::Point{macro_tab.left + 20, macro_tab.top + 20}));
    DUI::Testing::ProcessEvents();
    EXPECT_EQ(window.current_tab_item(), kTabItemMacros);
    EXPECT_TRUE(Shown(kIdMacroPage));
    EXPECT_FALSE(Shown(kIdButtonsPage));

    // Home hides the page frame; entering the device again returns to the macro page.
    const DUI::Rect home_tab = tabs->GetItemRect(0);
    ASSERT_TRUE(DUI::Testing::Click(tabs, DUI::Point{home_tab.left + 20, home_tab.top + 20}));
    DUI::Testing::ProcessEvents();
    EXPECT_FALSE(Shown(kIdTabs));
    EXPECT_FALSE(Shown(kIdBattery));
    EXPECT_TRUE(Shown(kIdDeviceList));
    ASSERT_TRUE(ClickDevice());
    // The remembered tab is restored after entering, which can take time, so the check waits
    // instead of reading once.
    ASSERT_TRUE(
        WaitUntil([&] { return window.current_tab_item() == kTabItemMacros && Shown(kIdMacroPage); }));
}

TEST_F(MainWindowTest, UnpluggingTheMouseShowsTheNoDevicePanel) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));

    // Removing the cable takes the device away; the panel's text and the state label come from the
    // current language.
    window.engine().simulator()->Unplug(window.engine().sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    EXPECT_EQ(Title(kIdNoDeviceText), Text(text::kNoDeviceMessage));
    EXPECT_EQ(DUI::Testing::ShownText(Control(kIdStateLabel)), Text(text::kStateNoDevice));
    EXPECT_EQ(window.current_tab_item(), kTabItemHome);

    window.engine().PlugSimCable();
    ASSERT_TRUE(WaitListed());
    EXPECT_FALSE(Shown(kIdNoDevicePanel));
}

TEST_F(MainWindowTest, ReceiverLinkLossAndReturnSwitchTheViews) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    EngineHost& engine = window.engine();
    // The cable is removed first so that the receiver's mouse is the only device, and entering it
    // shows the wireless state.
    engine.simulator()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    engine.PlugSimReceiver(true);
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWireless));

    // Dropping the receiver's link counts as no device, even though the receiver itself stays
    // plugged in.
    ASSERT_TRUE(engine.simulator()->SetLink(engine.sim_receiver(), false));
    ASSERT_TRUE(WaitNoDevice());
    EXPECT_EQ(DUI::Testing::ShownText(Control(kIdStateLabel)), Text(text::kStateNoDevice));

    ASSERT_TRUE(LinkUpUntilEntered([&] { engine.simulator()->SetLink(engine.sim_receiver(), true); }));
    EXPECT_FALSE(Shown(kIdNoDevicePanel));
    EXPECT_EQ(window.current_tab_item(), kTabItemButtons);
}

TEST_F(MainWindowTest, SettingsPanelOpensAndClosesFromEveryState) {
    DeviceMainDlg& window = Open();
    // Opens the panel with the settings button and leaves it with the back button. It checks that
    // the panel hides the tabs, the title buttons and the home page, and that leaving it restores
    // the tabs when a device is entered (expect_pages) or the home page otherwise.
    auto open_and_close = [&](bool expect_pages) {
        ASSERT_TRUE(Click(kIdSettingsButton));
        EXPECT_TRUE(window.settings_open());
        EXPECT_TRUE(Shown(kIdPanelBack));
        EXPECT_FALSE(Shown(kIdTabs));
        EXPECT_FALSE(Shown(kIdSettingsButton));
        EXPECT_FALSE(Shown(kIdMaximizeButton));
        EXPECT_FALSE(Shown(kIdHomePage));
        ASSERT_TRUE(Click(kIdPanelBack));
        EXPECT_FALSE(window.settings_open());
        EXPECT_TRUE(Shown(kIdSettingsButton));
        EXPECT_TRUE(Shown(kIdMaximizeButton));
        EXPECT_EQ(Shown(kIdTabs), expect_pages);
        EXPECT_EQ(Shown(kIdHomePage), !expect_pages);
    };
    ASSERT_TRUE(WaitListed());
    // Run from the list, then from an entered device, then from the no-device state.
    open_and_close(false);
    EXPECT_TRUE(Shown(kIdDeviceList));

    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    open_and_close(true);
    EXPECT_TRUE(Shown(kIdButtonsPage));

    window.engine().simulator()->Unplug(window.engine().sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    open_and_close(false);
    EXPECT_TRUE(Shown(kIdNoDevicePanel));
}

TEST_F(MainWindowTest, ADeviceChangeLeavesTheSettingsPanelOpen) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    ASSERT_TRUE(Click(kIdSettingsButton));
    window.engine().simulator()->Unplug(window.engine().sim_cable());
    // The refresh ends with the transient windows closed; wait until that change has been applied.
    ASSERT_TRUE(WaitUntil([&] { return window.current_tab_item() == kTabItemHome; }));
    ASSERT_TRUE(WaitUntil([&] {
        return window.engine().worker().QueuedTasks() == 0 && DUI::PendingWindowTasks() == 0 &&
               DUI::Testing::ShownText(Control(kIdStateLabel)) == Text(text::kStateNoDevice);
    }));
    // The settings panel stays open over the no-device state, and that state shows only after
    // Back.
    EXPECT_TRUE(window.settings_open());
    EXPECT_FALSE(Shown(kIdHomePage));
    EXPECT_FALSE(Shown(kIdTabs));
    ASSERT_TRUE(Click(kIdPanelBack));
    EXPECT_TRUE(Shown(kIdNoDevicePanel));
}

// One close-button case: the stored exit mode, whether a tray host exists, and whether the window
// should hide instead of ending.
struct CloseCase {
    const char* name;
    int exit_mode;  // -1: value absent
    bool tray;
    bool hides;
};

class CloseButtonTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButtonTest, EndsOrHidesToTheTray) {
    const CloseCase& c = GetParam();
    tray_ = c.tray;
    if (c.exit_mode >= 0) registry_->WriteInt(kRegExitMode, c.exit_mode);
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(Click(kIdCloseButton));
    DUI::Testing::ProcessEvents();
    if (c.hides) {
        // Hiding must not end the program: ended_ records each end code and stays empty here.
        EXPECT_TRUE(ended_.empty());
        EXPECT_FALSE(window.IsVisible());
        // The tray icon brings it back.
        window.SendMessage(kMsgTray, kTrayIconId, kTrayLeftDown);
        EXPECT_TRUE(window.IsVisible());
    } else {
        // Otherwise the program ends once, with code 0.
        EXPECT_EQ(ended_, std::vector<int>{0});
    }
}

// Only exit mode 1 with a tray host hides the window; an absent value, mode 0, or mode 1 without a
// tray host each end the program.
INSTANTIATE_TEST_SUITE_P(Modes, CloseButtonTest,
                         ::testing::Values(CloseCase{"absent", -1, true, false},
                                           CloseCase{"end", 0, true, false}, CloseCase{"tray", 1, true, true},
                                           CloseCase{"tray_without_tray_host", 1, false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& param_info) {
                             // The case name becomes the suffix of the test name, so each name
                             // must be a unique, valid identifier.
                             return std::string(param_info.param.name);
                         });

TEST_F(MainWindowTest, ProfileSelectMessageMakesItActiveAndShowsItsName) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    // The stored "Profile 1" is shown as the language's word, a space and " 1".
    ASSERT_TRUE(WaitUntil([&] { return Title(kIdProfileButton) == Text(text::kProfile) + "  1"; }));
    window.SendMessage(kMsgProfileAction, 3, 2);  // no such profile action: nothing happens
    // Action 0 selects the profile given in the last argument, here 2.
    window.SendMessage(kMsgProfileAction, 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return Title(kIdProfileButton) == Text(text::kProfile) + "  2"; }));
}

TEST_F(MainWindowTest, EndMessageOnlyWith610) {
    DeviceMainDlg& window = Open();
    // Neither 610 in the wrong argument nor 611 in the right one ends the program; only kEndCode
    // in the last argument does, with code 0.
    window.SendMessage(kMsgEnd, 0, 611);
    window.SendMessage(kMsgEnd, 610, 0);
    EXPECT_TRUE(ended_.empty());
    EXPECT_TRUE(window.IsVisible());
    window.SendMessage(kMsgEnd, 0, kEndCode);
    EXPECT_EQ(ended_, std::vector<int>{0});
}

TEST_F(MainWindowTest, TrayMenuExitEndsWithZero) {
    tray_ = true;
    DeviceMainDlg& window = Open();
    window.SendMessage(DUI::kWmCommand, kCommandTrayExit, 0);
    EXPECT_EQ(ended_, std::vector<int>{0});
}

TEST_F(MainWindowTest, TrayRightClickMenuEndsTheProgramEvenUnderAModalDialog) {
    tray_ = true;
    DeviceMainDlg& window = Open();
    // A message box is open; the tray menu is still answered.
    DUI::PostToWindowThread([this, &window] {
        window.SendMessage(kMsgTray, kTrayIconId, kTrayRightUp);
        // Wait for the menu to be open and then for its command to arrive, however slow the machine.
        EXPECT_TRUE(
            WaitUntil([] { return DUI::Testing::ChooseMenuCommand(static_cast<int>(kCommandTrayExit)); }));
        EXPECT_TRUE(WaitUntil([this] { return !ended_.empty(); }));
        // The box is cancelled only after the end has been recorded, so the end code cannot come
        // from the box closing.
        if (auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"))) box->DoCancel();
    });
    ShowMessageBox(&window, "caption", "text", kButtonsQuestion, nullptr);
    EXPECT_EQ(ended_, std::vector<int>{0});
}

TEST_F(MainWindowTest, HiddenStartStillAddsTheTrayIcon) {
    tray_ = true;
    DeviceMainDlg& window = Open(/*hidden=*/true);
    DUI::Testing::ProcessEvents();
    EXPECT_FALSE(window.IsVisible());
    ASSERT_NE(window.tray(), nullptr);
    EXPECT_TRUE(window.tray()->IsAdded());
    window.Restore();
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(MainWindowTest, LanguageChangeReappliesEveryText) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    const std::string english_title = Title(kIdTitle);
    ASSERT_EQ(english_title, Text(text::kWindowTitle));
    ASSERT_TRUE(Click(kIdSettingsButton));
    auto* list = window.GetControlAs<DUI::MComboBox>(kIdLanguageList);
    // The list holds two languages with Simplified Chinese first, so choosing item 0 switches away
    // from the English start.
    ASSERT_EQ(list->GetCount(), 2);
    ASSERT_EQ(list->GetItemData(0), kLcidSimplifiedChinese);
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(list, 0));
    DUI::Testing::ProcessEvents();

    EXPECT_EQ(window.lcid(), kLcidSimplifiedChinese);
    // The choice is stored in the registry as well as applied to the window.
    EXPECT_EQ(registry_->ReadInt(kRegLcid), kLcidSimplifiedChinese);
    const LanguageTable chinese(ProgramFolder(), kLcidSimplifiedChinese);
    // Confirms that the two tables differ for the title, so the equality checks below can only
    // pass if the texts were applied again.
    EXPECT_NE(chinese.Text(text::kWindowTitle), english_title);
    EXPECT_EQ(Title(kIdTitle), chinese.Text(text::kWindowTitle));
    EXPECT_EQ(Title(kIdLanguageLabel), chinese.Text(text::kLanguageLabel));
    EXPECT_EQ(Control(kIdCloseButton)->GetTooltip(), chinese.Text(text::kCloseTooltip));
    EXPECT_EQ(window.GetControlAs<DUI::MTabCtrl>(kIdTabs)->GetItemText(1), chinese.Text(text::kTabButtons));
    EXPECT_EQ(Title(kIdStateLabel), chinese.Text(text::kStateWired));
}

TEST_F(MainWindowTest, Message2022ReappliesTexts) {
    DeviceMainDlg& window = Open();
    auto* title = window.GetControlAs<DUI::MControlFont>(kIdTitle);
    // The title is overwritten so that the check proves the message set it again.
    title->SetTitle("stale");
    window.SendMessage(kMsgApplyTexts, 0, 0);
    EXPECT_EQ(title->GetTitle(), Text(text::kWindowTitle));
}

TEST_F(MainWindowTest, VariantBListsExactlyChineseAndEnglish) {
    variant_ = Variant::B;
    MainWindowOptions options = Options();
    // Variant B ignores the configured list: given English, Japanese and Korean, it still offers
    // Chinese then English and selects English.
    options.languages = {kLcidEnglish, kLcidJapanese, kLcidKorean};
    window_ = std::make_unique<DeviceMainDlg>(std::move(options));
    ASSERT_TRUE(window_->CreateMainWindow(false));
    auto* list = window_->GetControlAs<DUI::MComboBox>(kIdLanguageList);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItemData(0), kLcidSimplifiedChinese);
    EXPECT_EQ(list->GetItemData(1), kLcidEnglish);
    EXPECT_EQ(list->GetCurData(), kLcidEnglish);
}

TEST_F(MainWindowTest, LayoutFollowsTheClientRectangle) {
    DeviceMainDlg& window = Open();
    const DUI::Rect client = window.GetClientRect();
    const int w = client.Width();
    // The title buttons are 30 pixels square and 10 from the top, laid out right to left with 2
    // pixels between them. Close ends 20 from the right edge, minimize ends at w-52 and settings
    // at w-84.
    EXPECT_EQ(Control(kIdCloseButton)->GetRect(), (DUI::Rect{w - 50, 10, w - 20, 40}));
    EXPECT_EQ(Control(kIdMinimizeButton)->GetRect(), (DUI::Rect{w - 82, 10, w - 52, 40}));
    EXPECT_EQ(Control(kIdSettingsButton)->GetRect(), (DUI::Rect{w - 114, 10, w - 84, 40}));
    EXPECT_EQ(Control(kIdBattery)->GetRect(), (DUI::Rect{w - 130, 50, w - 35, 80}));
    EXPECT_EQ(Control(kIdStateLabel)->GetRect(), (DUI::Rect{25, 11, 125, 38}));
    // The vertical scale is the client height over 788, so a 788-pixel-tall client gives 1.0 and a
    // 394-pixel one gives 0.5.
    EXPECT_DOUBLE_EQ(window.vertical_scale(), client.Height() / 788.0);
}

TEST_F(MainWindowTest, AnUnreadableModelListIsToldWithItsReason) {
    // A program folder whose languages are intact but whose model list is cut short.
    const std::filesystem::path folder = temp_.path() / "program";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(ProgramFolder() / "language", folder / "language");
    std::ofstream(folder / "config.xml") << "<config>\n<device id=\"1\"";
    MainWindowOptions options = Options();
    options.program_folder = folder;
    window_ = std::make_unique<DeviceMainDlg>(options);
    ASSERT_TRUE(window_->CreateMainWindow(false));

    std::string caption, message;
    DUI::PostToWindowThread([&] {
        // The box may appear only after the window is created, so the task waits for it, reads the
        // caption and message, then clicks OK (33).
        ASSERT_TRUE(WaitUntil([] { return DUI::MWindow::FindWindow(kMessageBoxName) != nullptr; }));
        auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kMessageBoxName));
        caption = DUI::Testing::ShownText(box->GetControl(31));
        message = DUI::Testing::ShownText(box->GetControl(32));
        EXPECT_TRUE(DUI::Testing::Click(box->GetControl(33)));
    });
    // Waits both for the message to have been read and for the box to have closed before checking.
    ASSERT_TRUE(WaitUntil([&] { return !message.empty() && !DUI::MWindow::FindWindow(kMessageBoxName); }));
    EXPECT_EQ(caption, Text(text::kNoticeCaption));
    EXPECT_EQ(message.rfind(Text(text::kModelListUnreadable) + "\nconfig.xml, line 2: ", 0), 0u) << message;
    // No devices are listed when the model list cannot be read.
    EXPECT_EQ(List()->GetOnlineDevCount(), 0);
}

}  // namespace
}  // namespace tarnwick::ui::testing

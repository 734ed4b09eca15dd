// Every text of the main window, its pages, the settings panel, pop-up lists and menus, message
// boxes and the small dialogs fits the room its control gives it, in every shipped language: measured in
// the font the control draws with, against the rectangle it draws in.
#include "ui/pages/text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "facette/m_combo_box.h"
#include "facette/menu_wnd.h"
#include "facette/testing.h"
#include "ui/about_dlg.h"
#include "ui/message_box.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/pages/page_fixture.h"
#include "ui/pages/record_edit_dlg.h"
#include "ui/profile_dlg.h"
#include "ui/save_wait_dlg.h"
#include "ui/update_dialogs.h"

namespace tarnwick::ui::testing {
namespace {

// The captions the program puts on message boxes.
constexpr int kMessageCaptions[] = {
    text::kMouseNotConnected,       text::kNoticeCaption,         text::kRestoreDefaultsCaption,
    text::kResetDpiCaption,         text::kResetLightingCaption,  text::kResetButtonsCaption,
    text::kButtonAssignmentCaption, text::kEventLimitCaption,     text::kMacroTooLongCaption,
    text::kMacroFileCaption,        text::kSoftwareUpdateCaption,
};

constexpr int kButtonsTab = 1;
constexpr int kMacrosTab = 3;

class LanguageWindowTest : public PageTest, public ::testing::WithParamInterface<int> {
  protected:
    // The window in the language under test, every lighting mode on, the mouse entered.
    DeviceMainDlg& OpenInLanguage() {
        const std::vector<int> shipped = ShippedLanguageFiles();
        languages_ = LanguageSet(shipped.begin(), shipped.end());
        lcid_ = GetParam();
        EnableLights({1, 2, 3, 4, 5, 6});
        DeviceMainDlg& window = OpenOn(kButtonsTab);
        EXPECT_EQ(window.lcid(), GetParam());
        return window;
    }

    TextSource Texts() {
        return [this](int number) { return window_->Text(number); };
    }

    // Each combo box that is shown: every item in its face, and the items of its open list.
    void CheckShownCombos(TextFitChecker& checker) {
        for (const auto& control : window_->GetControls()) {
            auto* combo = dynamic_cast<DUI::MComboBox*>(control.get());
            if (combo == nullptr || !combo->IsShown() || !combo->IsEnabled()) continue;
            std::vector<std::string> items;
            for (int i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetItemText(i));
            checker.CheckChoices(*window_, *combo, combo->GetTitle(), items);
            if (!DUI::Testing::Click(combo)) continue;
            checker.CheckPopups(*window_, *combo);
            DUI::Testing::DismissPopups();
        }
    }

    // The menus of the macro page (with a macro chosen, so they show every item) and the tray,
    // opened as the controls' own notifications open them.
    void CheckMenus(TextFitChecker& checker) {
        ASSERT_TRUE(ChooseTab(kMacrosTab));
        ASSERT_TRUE(Click(macro_ids::kNewMacro));
        const std::pair<int, int> openers[] = {{macro_ids::kMacroList, DUI::kNotifyMenu},
                                               {macro_ids::kEventList, DUI::kNotifyItemMenu},
                                               {macro_ids::kInsertMenu, DUI::kNotifyClick}};
        for (const auto& [id, code] : openers) {
            window_->OnMessage(id, code, 0);
            DUI::Testing::ProcessEvents();
            EXPECT_TRUE(DUI::MenuWnd::IsAnyOpen()) << "menu of control " << id;
            checker.CheckPopups(*window_, *Control(id));
            DUI::Testing::DismissPopups();
        }
        window_->OnWindowMessage(kMsgTray, 0, kTrayRightUp);
        DUI::Testing::ProcessEvents();
        checker.CheckPopups(*window_, *Control(kIdTitle));
        DUI::Testing::DismissPopups();
    }

    void CheckMessageBoxes(TextFitChecker& checker) {
        const std::set<int> captions(std::begin(kMessageCaptions), std::end(kMessageCaptions));
        for (int number : text::kAllTextIds) {
            CUIMessageBox box(captions.count(number) ? window_->Text(number) : std::string(),
                              window_->Text(number), kButtonsQuestion, Texts());
            ASSERT_TRUE(box.Create(window_.get(), kMessageBoxName, DUI::kStyleDialogPopup,
                                   DUI::kExStyleToolWindow,
                                   DUI::Rect{0, 0, kMessageBoxWidth, kMessageBoxHeight}));
            checker.CheckWindow(box, kMessageBoxWidth);
            box.DestroyWindow();
        }
    }

    // A dialog made as the program makes it, measured, and gone again.
    void CheckDialog(TextFitChecker& checker, DUI::MDialog& dialog, const char* name, int width, int height,
                     const std::function<void()>& show = nullptr) {
        ASSERT_TRUE(dialog.Create(window_.get(), name, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                                  DUI::Rect{0, 0, width, height}));
        if (show) show();
        checker.CheckWindow(dialog, width);
        dialog.DestroyWindow();
    }

    void CheckSmallDialogs(TextFitChecker& checker) {
        AboutDlg about(Texts(), 1);
        CheckDialog(checker, about, kAboutName, kAboutWidth, kAboutHeight);
        RecordEditDlg edit(nullptr, Texts());
        CheckDialog(checker, edit, kRecordEditName, kRecordEditWidth, kRecordEditHeight);
        SaveWaitDlg save(Texts());
        CheckDialog(checker, save, kSaveWaitName, kSaveWaitWidth, kSaveWaitHeight);
        UpdateProcessDlg process;
        CheckDialog(checker, process, kUpdateProcessName, kUpdateProcessWidth, kUpdateProcessHeight,
                    [&] { process.ShowProgress(50); });
        for (int step : {text::kDownloadingFirmware, text::kPreparingFirmware, text::kUpdatingFirmware,
                         text::kUpdateComplete}) {
            UpdateTipDlg tip(Texts());
            CheckDialog(checker, tip, kUpdateTipName, kUpdateTipWidth, kUpdateTipHeight,
                        [&] { tip.ShowStep(window_->Text(step), 50); });
        }
    }
};

std::string LcidName(const ::testing::TestParamInfo<int>& param) {
    return std::to_string(param.param);
}

TEST_P(LanguageWindowTest, EveryTextFitsItsControl) {
    DeviceMainDlg& window = OpenInLanguage();
    const int tooltip_room = window.GetClientRect().Width();
    TextFitChecker checker(program_, GetParam());
    auto* tabs = window.GetControlAs<DUI::MTabCtrl>(kIdTabs);
    ASSERT_NE(tabs, nullptr);
    CheckMenus(checker);
    // The profile pop-up: its buttons and the built-in profile names in its list.
    ASSERT_TRUE(Click(kIdProfileButton));
    auto* profiles = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kProfileDlgName));
    ASSERT_NE(profiles, nullptr);
    for (int id : {kIdProfileList, kIdProfileImport, kIdProfileExport})
        checker.CheckControl(*profiles, *profiles->GetControl(id));
    DUI::Testing::RequestClose(profiles);
    DUI::Testing::DismissPopups();
    ASSERT_TRUE(WaitUntil([] { return DUI::MWindow::FindWindow(kProfileDlgName) == nullptr; }));
    // Visiting every tab also makes the pages that are built on first show; home comes last,
    // since it hides the tabs.
    for (int position = 1; position <= tabs->GetItemCount(); ++position) {
        const int tab = position % tabs->GetItemCount();
        if (!tabs->IsItemVisible(tab)) continue;
        ASSERT_TRUE(ChooseTab(tab)) << "tab " << tab;
        ASSERT_TRUE(Settle());
        CheckShownCombos(checker);
        checker.CheckWindow(window, tooltip_room);
    }
    ASSERT_TRUE(Click(kIdSettingsButton));
    CheckShownCombos(checker);
    checker.CheckWindow(window, tooltip_room);
    ASSERT_TRUE(Click(kIdPanelBack));
    // The other windows the main window keeps (save notice, DPI pop-up, ...).
    for (DUI::MWindow* other : DUI::MWindow::AllWindows()) {
        auto* dialog = dynamic_cast<DUI::MDialog*>(other);
        if (dialog != nullptr && dialog != &window) checker.CheckWindow(*dialog, tooltip_room);
    }
    CheckMessageBoxes(checker);
    CheckSmallDialogs(checker);

    EXPECT_GT(checker.checked(), 300) << "the tour saw too few texts to mean anything";
    EXPECT_TRUE(checker.problems().empty()) << checker.problems().size() << " texts do not fit:\n"
                                            << checker.Report();
}

// Pictures of the buttons page, one per language, in the build tree's screenshots/ folder.
TEST_P(LanguageWindowTest, ButtonsPageScreenshot) {
    DeviceMainDlg& window = OpenInLanguage();
    ASSERT_TRUE(Shown(kIdButtonsPage));
    const std::filesystem::path folder = ProgramFolder().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / ("buttons-" + std::to_string(GetParam()) + ".png");
    std::filesystem::remove(file);
    ASSERT_TRUE(DUI::Testing::Grab(&window, file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 10000u) << file;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageWindowTest, ::testing::ValuesIn(ShippedLanguageFiles()), LcidName);

}  // namespace
}  // namespace tarnwick::ui::testing

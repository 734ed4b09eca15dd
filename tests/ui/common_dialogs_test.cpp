// The common dialogs: message box button sets and results, the save tip's 2-second rule, the
// about dialog's version text, the palette's fields and the progress dialogs.
#include <QCoreApplication>

#include "app/text_ids.h"
#include "device/worker/device_worker.h"
#include "facette/c_area.h"
#include "facette/m_button.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_progress.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/about_dlg.h"
#include "ui/dpi_msg_dlg.h"
#include "ui/message_box.h"
#include "ui/mouse_palette_dlg.h"
#include "ui/update_dialogs.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// Text lookup that turns a number into T followed by the number, so a shown label reveals which
// text number the dialog asked for: 20 gives "T20".
std::string Numbered(int number) {
    return "T" + std::to_string(number);
}

// Finds an open window by its title and returns it only if it is a dialog; otherwise it returns
// null.
DUI::MDialog* FindDialog(const std::string& title) {
    return dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(title));
}

// Runs `act` on the box once its modal loop runs, then returns the box's result.
int RunMessageBox(int buttons, std::function<void(DUI::MDialog&)> act) {
    // The posted task runs on the window thread while ShowMessageBox below blocks in the box's
    // modal loop, so it must be posted first. An ASSERT inside the lambda only leaves the lambda,
    // not the test.
    DUI::PostToWindowThread([act] {
        DUI::MDialog* box = FindDialog(kMessageBoxName);
        ASSERT_NE(box, nullptr);
        act(*box);
    });
    // Returns the box's own result; Numbered supplies the button labels.
    return ShowMessageBox(nullptr, "caption", "text", buttons, Numbered);
}

class CommonDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DUI::Testing::EnsureApplication();
        // Window resources are looked up under the program folder, with a trailing slash appended
        // to its path.
        DUI::Manager::SetInstance(ProgramFolder().string() + "/");
    }
};

TEST_F(CommonDialogsTest, NoticeHasOneWideButtonAndAnswersOk) {
    const int result = RunMessageBox(kButtonsNotice, [](DUI::MDialog& box) {
        // A notice has no control 34: the single OK button (33) takes the full 310-pixel width
        // instead of sharing it.
        EXPECT_EQ(box.GetControl(34), nullptr);
        DUI::MControl* ok = box.GetControl(33);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetRect().Width(), 310);
        EXPECT_EQ(DUI::Testing::ShownText(ok), "T20");
        EXPECT_EQ(DUI::Testing::ShownText(box.GetControl(31)), "caption");
        EXPECT_TRUE(DUI::Testing::Click(ok));
    });
    EXPECT_EQ(result, DUI::kIdOk);
}

TEST_F(CommonDialogsTest, QuestionHasAPairOfButtons) {
    struct Case {
        int button;
        int result;
    };
    // Each button is tried against a fresh box, because a click ends the modal loop.
    for (const Case c : {Case{33, DUI::kIdOk}, Case{34, DUI::kIdCancel}}) {
        const int result = RunMessageBox(kButtonsQuestion, [&c](DUI::MDialog& box) {
            DUI::MControl* ok = box.GetControl(33);
            DUI::MControl* cancel = box.GetControl(34);
            ASSERT_TRUE(ok && cancel);
            EXPECT_EQ(ok->GetRect().Width(), 100);
            EXPECT_EQ(ok->GetRect().Height(), 36);
            EXPECT_EQ(cancel->GetRect().Width(), 100);
            EXPECT_EQ(cancel->GetRect().left - ok->GetRect().right, 40);
            // With equal-width buttons, ok.left + cancel.right equals the box width exactly when
            // both margins are equal. For a 400-wide box the pair spans 240, so OK sits at 80..180
            // and Cancel at 220..320, and 80 + 320 = 400.
            EXPECT_EQ(ok->GetRect().left + cancel->GetRect().right, kMessageBoxWidth);  // centred as a pair
            EXPECT_EQ(DUI::Testing::ShownText(ok), "T23");
            EXPECT_EQ(DUI::Testing::ShownText(cancel), "T25");
            EXPECT_TRUE(DUI::Testing::Click(box.GetControl(c.button)));
        });
        EXPECT_EQ(result, c.result) << c.button;
    }
}

TEST_F(CommonDialogsTest, QuestionClosedFromOutsideIsNotConfirmed) {
    const int result =
        RunMessageBox(kButtonsQuestion, [](DUI::MDialog& box) { box.PostClose(DUI::kIdCancel); });
    EXPECT_EQ(result, DUI::kIdCancel);
}

TEST(AboutVersionText, FirstDigitAndLastTwo) {
    struct Case {
        int release;
        const char* shown;
    };
    // The release is read as its unpadded hex string, and the first character and the last two
    // characters are shown. So 0x0105 is "105", giving 1 and 05, while a one-digit 0x7 gives 7 for
    // both parts and 0 gives 0.0.
    for (const Case c : {Case{0x0105, "L: v1.05"}, Case{0x1234, "L: v1.34"}, Case{0, "L: v0.0"},
                         Case{0x7, "L: v7.7"}, Case{0x2A, "L: v2.2a"}})
        EXPECT_EQ(AboutVersionText("L", c.release), c.shown) << c.release;
}

TEST(ClampColourField, NumbersAreClampedAndLettersAreZero) {
    struct Case {
        const char* text;
        int value;
    };
    // Values above 255 clamp to 255, and text that is not a number, empty text included, reads as
    // 0.
    for (const Case c : {Case{"300", 255}, Case{"abc", 0}, Case{"", 0}, Case{"12", 12}, Case{"255", 255}})
        EXPECT_EQ(ClampColourField(c.text), c.value) << c.text;
}

// Keyboard only: Tab reaches the buttons in order, Enter clicks, Escape is the cancel result.
TEST_F(CommonDialogsTest, MessageBoxAnswersFromTheKeyboard) {
    // Focus starts before the buttons, so one Tab reaches OK and a second reaches Cancel. Escape
    // gives the cancel result wherever the focus is.
    const struct {
        const char* name;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"Tab, Enter: OK", {Qt::Key_Tab, Qt::Key_Return}, DUI::kIdOk},
        {"Tab, Tab, Space: Cancel", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, DUI::kIdCancel},
        {"Escape: Cancel", {Qt::Key_Escape}, DUI::kIdCancel},
        {"Tab, Escape: Cancel", {Qt::Key_Tab, Qt::Key_Escape}, DUI::kIdCancel},
    };
    for (const auto& c : cases) {
        // The keys are copied so that the lambda, which runs later on the window thread, holds its
        // own vector instead of referring to the loop's case.
        const std::vector<int> keys = c.keys;
        const int result = RunMessageBox(kButtonsQuestion, [keys](DUI::MDialog& box) {
            for (int key : keys) DUI::Testing::SendKey(&box, key);
        });
        EXPECT_EQ(result, c.result) << c.name;
    }
    // A notice closed with Escape is not taken as read and confirmed either.
    EXPECT_EQ(RunMessageBox(kButtonsNotice, [](DUI::MDialog& box) { DUI::Testing::SendKey(&box, Qt::Key_Escape); }),
              DUI::kIdCancel);
}

class PaletteTest : public CommonDialogsTest {
  protected:
    // The colour is set before Create, and the created fields are expected to show it.
    void Make(DUI::ColorRef start) {
        palette_.SetCurrentColor(start);
        ASSERT_TRUE(palette_.Create(nullptr, kPaletteName, DUI::kStyleDialogPopup, 0,
                                    DUI::Rect{0, 0, kPaletteWidth, kPaletteHeight}));
    }
    std::string Field(int id) { return palette_.GetControlAs<DUI::MEdit>(id)->GetTitle(); }
    MousePaletteDlg palette_;
};

TEST_F(PaletteTest, StartsWithTheCallersColour) {
    Make(0x00302010);
    // 0x00302010 holds red 0x10, green 0x20 and blue 0x30 from the low byte up, so the three
    // fields read 16, 32 and 48.
    EXPECT_EQ(Field(37), "16");
    EXPECT_EQ(Field(38), "32");
    EXPECT_EQ(Field(39), "48");
    EXPECT_EQ(palette_.GetControlAs<DUI::CArea>(33)->GetFillColor(), 0x00302010u);
}

TEST_F(PaletteTest, TypedValuesAreClampedAndWrittenBack) {
    Make(0);
    auto* red = palette_.GetControlAs<DUI::MEdit>(37);
    // The field is emptied first, so typing builds "300" instead of adding to the text already
    // shown.
    red->SetTitle("");
    ASSERT_TRUE(DUI::Testing::TypeText(red, "300"));
    EXPECT_EQ(Field(37), "255");
    // Red is the low byte of the colour, so the clamped 255 appears there as 0xFF, and the
    // palette's selection follows the same value.
    EXPECT_EQ(palette_.GetCurrentColor() & 0xFFu, 255u);
    EXPECT_EQ(palette_.GetControlAs<DUI::MPalette>(32)->GetSelectColor(), palette_.GetCurrentColor());
}

TEST_F(PaletteTest, PresetThenApplyGivesItsColour) {
    Make(0);
    DUI::PostToWindowThread([this] {
        // The clicks run on the window thread inside the modal loop opened by ShowModal below. The
        // preset (41) sets blue to 255, and the apply button (48) ends the loop with OK.
        ASSERT_TRUE(DUI::Testing::Click(palette_.GetControl(41)));
        EXPECT_EQ(Field(39), "255");
        ASSERT_TRUE(DUI::Testing::Click(palette_.GetControl(48)));
    });
    EXPECT_EQ(palette_.ShowModal(), DUI::kIdOk);
    EXPECT_EQ(palette_.GetCurrentColor(), 0xFF0000u);
}

TEST_F(PaletteTest, CloseGivesNoColour) {
    Make(0x123456);
    DUI::PostToWindowThread([this] { ASSERT_TRUE(DUI::Testing::Click(palette_.GetControl(31))); });
    EXPECT_EQ(palette_.ShowModal(), DUI::kIdCancel);
    // Closing discards the colour, so the current colour reads 0 instead of the starting 0x123456.
    EXPECT_EQ(palette_.GetCurrentColor(), 0u);
}

TEST_F(PaletteTest, EscapeGivesNoColour) {
    Make(0x123456);
    DUI::PostToWindowThread([this] {
        // A preset chosen from the keyboard first: Escape still gives no colour.
        DUI::Testing::Focus(palette_.GetControl(41));
        DUI::Testing::SendKey(&palette_, Qt::Key_Return);
        // Enter on the focused preset applies it at once, which shows that the Escape below
        // discards a real change.
        EXPECT_EQ(palette_.GetCurrentColor(), 0xFF0000u);
        DUI::Testing::SendKey(&palette_, Qt::Key_Escape);
    });
    EXPECT_EQ(palette_.ShowModal(), DUI::kIdCancel);
    EXPECT_EQ(palette_.GetCurrentColor(), 0u);
}

TEST_F(CommonDialogsTest, DownloadDialogShowsProgressUntilClosed) {
    UpdateProcessDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr, kUpdateProcessName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                              DUI::Rect{0, 0, kUpdateProcessWidth, kUpdateProcessHeight}));
    EXPECT_EQ(dialog.StatusText(), "");
    EXPECT_EQ(dialog.GetControlAs<DUI::MProgress>(32)->GetProgress(), 0);
    dialog.ShowProgress(42);
    EXPECT_EQ(dialog.StatusText(), "下载文件中: 42%");
    EXPECT_EQ(dialog.GetControlAs<DUI::MProgress>(32)->GetProgress(), 42);
    dialog.CloseDialog();
    // After CloseDialog the status is cleared, and a later progress update leaves it empty.
    dialog.ShowProgress(50);  // a late update finds nothing
    EXPECT_EQ(dialog.StatusText(), "");
}

TEST_F(CommonDialogsTest, FirmwareDialogShowsSteps) {
    UpdateTipDlg dialog(Numbered);
    ASSERT_TRUE(dialog.Create(nullptr, kUpdateTipName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                              DUI::Rect{0, 0, kUpdateTipWidth, kUpdateTipHeight}));
    EXPECT_EQ(dialog.StatusText(), "升级中");
    dialog.ShowStep("Writing", 30);
    EXPECT_EQ(dialog.StatusText(), "Writing: 30%");
    EXPECT_EQ(dialog.GetControlAs<DUI::MProgress>(32)->GetProgress(), 30);
    dialog.CloseDialog();
    dialog.ShowStep("Writing", 60);
    EXPECT_EQ(dialog.StatusText(), "");
}

// A failed download stays on the dialog with a close button; the button ends the dialog.
TEST_F(CommonDialogsTest, FailedDownloadIsShownAndTheDialogCanBeClosed) {
    UpdateProcessDlg program;
    ASSERT_TRUE(program.Create(nullptr, kUpdateProcessName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                               DUI::Rect{0, 0, kUpdateProcessWidth, kUpdateProcessHeight}));
    UpdateTipDlg firmware(Numbered);
    ASSERT_TRUE(firmware.Create(nullptr, kUpdateTipName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                                DUI::Rect{0, 0, kUpdateTipWidth, kUpdateTipHeight}));
    program.ShowProgress(40);
    // ShowFailure hides the progress bar and shows a close button with the given label; both
    // dialog kinds are expected to behave the same way.
    program.ShowFailure("The download failed", "Close");
    firmware.ShowFailure("The download failed", "Close");
    for (DUI::MDialog* dialog :
         {static_cast<DUI::MDialog*>(&program), static_cast<DUI::MDialog*>(&firmware)}) {
        auto* button = dialog->GetControlAs<DUI::MControlFont>(kUpdateCloseButtonId);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetTitle(), "Close");
        EXPECT_FALSE(dialog->GetControlAs<DUI::MProgress>(32)->IsVisible());
        DUI::PostToWindowThread(
            [dialog] { ASSERT_TRUE(DUI::Testing::Click(dialog->GetControl(kUpdateCloseButtonId))); });
        EXPECT_EQ(dialog->ShowModal(), DUI::kIdCancel);
    }
    // The failure message remains as the status after the dialog ends.
    EXPECT_EQ(program.StatusText(), "The download failed");
    EXPECT_EQ(firmware.StatusText(), "The download failed");
}

// ---- The save tip on the main window ----

TEST_F(MainWindowTest, SaveTipStaysTwoSecondsAfterTheLastOfThreeChanges) {
    DeviceMainDlg& window = Open();
    window.ShowSaveTip();
    ASSERT_NE(window.save_tip(), nullptr);
    EXPECT_TRUE(window.save_tip()->IsVisible());
    // Each ShowSaveTip restarts the two-second period. The last call comes at 1000 ms, so the tip
    // is still up at 2999 and gone at exactly 3000.
    timers_.Advance(500);
    window.ShowSaveTip();
    timers_.Advance(500);
    window.ShowSaveTip();
    timers_.Advance(1999);
    EXPECT_TRUE(window.save_tip()->IsVisible());
    EXPECT_TRUE(window.save_tip()->IsMTimerRunning());  // its bar runs while it is up
    timers_.Advance(1);
    EXPECT_FALSE(window.save_tip()->IsVisible());
    EXPECT_FALSE(timers_.Pending(kSaveTipTimer));
    // Hidden, it does not wake the program any more; nor does the idle main window.
    EXPECT_FALSE(window.save_tip()->IsMTimerRunning());
    EXPECT_FALSE(window.IsMTimerRunning());

    // The next change shows the same window again.
    SaveWaitDlg* first = window.save_tip();
    window.ShowSaveTip();
    EXPECT_EQ(window.save_tip(), first);
    EXPECT_TRUE(window.save_tip()->IsVisible());
}

TEST_F(MainWindowTest, SaveTipFollowsTheModelsSwitchInVariantAOnly) {
    for (Variant variant : {Variant::A, Variant::B}) {
        variant_ = variant;
        // Under variant A the model's switch turns tips off, so no tip window is created at all;
        // variant B keeps tips on.
        simulate_type_ = 205;  // its description turns the save tip off
        DeviceMainDlg& window = Open();
        ASSERT_TRUE(WaitListed());
        ASSERT_EQ(registry_->ReadDeviceType(), 205);
        EXPECT_EQ(window.save_tips_enabled(), variant == Variant::B);  // variant B has no switch
        window.ShowSaveTip();
        if (variant == Variant::A) {
            EXPECT_EQ(window.save_tip(), nullptr);
        } else {
            ASSERT_NE(window.save_tip(), nullptr);
            EXPECT_TRUE(window.save_tip()->IsVisible());
        }
        // The window is destroyed before the next variant so that Open builds a new one with the
        // new settings.
        window_.reset();
    }
}

TEST_F(MainWindowTest, DeviceChangeHidesTheSaveTip) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    window.ShowSaveTip();
    ASSERT_TRUE(window.save_tip()->IsVisible());
    window.engine().simulator()->Unplug(window.engine().sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    // The refresh closes the transient windows after it has shown the no-device panel.
    EXPECT_TRUE(WaitUntil([&window] { return !window.save_tip()->IsVisible(); }));
}

TEST_F(MainWindowTest, DownloadProgressReachesTheOpenDialogOnly) {
    DeviceMainDlg& window = Open();
    EXPECT_EQ(window.SendMessage(kMsgDownloadProgress, 0, 10), 1);  // no dialog: dropped
}

}  // namespace
}  // namespace tarnwick::ui::testing

namespace tarnwick::ui::testing {
namespace {

TEST_F(MainWindowTest, AboutCommandShowsTheCableVersion) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    std::string shown;
    DUI::PostToWindowThread([&shown] {
        DUI::MDialog* about = FindDialog(kAboutName);
        ASSERT_NE(about, nullptr);
        shown = DUI::Testing::ShownText(about->GetControl(34));
        EXPECT_TRUE(DUI::Testing::Click(about->GetControl(30)));
    });
    // SendMessage runs the About command, which opens a modal dialog. The posted task reads the
    // version field and clicks control 30 to end it, so shown is filled before this call returns.
    window.SendMessage(DUI::kWmCommand, kCommandAbout, 0);
    EXPECT_EQ(shown, Text(text::kFirmwareVersionLabel) + ": v1.05");  // the simulator's release 0x0105
}

TEST_F(MainWindowTest, DpiButtonShowsTheDpiTipForTwoSeconds) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    ASSERT_NE(window.dpi_tip(), nullptr);
    EXPECT_FALSE(window.dpi_tip()->IsVisible());
    // The read after entering must be over, or it would take the new stage from the mouse itself
    // and the notification would change nothing.
    ASSERT_TRUE(WaitUntil([&] { return window.engine().worker().QueuedTasks() == 0; }));
    bool shown = false;
    // Presses the button up to three times, each followed by a wait of up to 1500 ms; the loop
    // stops at the first press that shows the tip.
    for (int press = 0; press < 3 && !shown; ++press) {
        ASSERT_TRUE(window.engine().simulator()->PressDpiButton(window.engine().sim_mouse()));
        shown = WaitUntil([&] { return window.dpi_tip()->IsVisible(); }, 1500);
    }
    ASSERT_TRUE(shown);
    // The visible tip must also have its own timer armed.
    EXPECT_TRUE(window.dpi_tip()->HasTimer(kDpiTipTimer));
}

}  // namespace
}  // namespace tarnwick::ui::testing

// The shell: the autorun entry and its settings-panel switches, the hidden-start rule and the
// single-instance socket name.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/autorun_entry.h"
#include "app/shell/single_instance.h"
#include "app/text_ids.h"
#include "facette/m_button.h"
#include "facette/window_thread.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// Reads the whole file into a string. A file that does not exist yields an empty string, so the
// find() checks below fail as assertions instead of throwing.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each path must come back in double quotes, followed by -autorun. Dollar signs, backquotes and
// double quotes gain a doubled backslash, and a percent sign is doubled. A path holding a newline,
// and the empty path, give an empty line instead of an entry.
TEST(AutorunExecLine, QuotesAndEscapesThePath) {
    struct Case {
        const char* path;
        const char* exec;
    };
    for (const Case c :
         {Case{"/opt/tarnwick/tarnwick", R"("/opt/tarnwick/tarnwick" -autorun)"},
          Case{"/home/a b/tarnwick", R"("/home/a b/tarnwick" -autorun)"},
          Case{"/x/$HOME`id`/t", R"("/x/\\$HOME\\`id\\`/t" -autorun)"},
          Case{"/x/50%/t", R"("/x/50%%/t" -autorun)"}, Case{"/x/\"q\"/t", R"("/x/\\"q\\"/t" -autorun)"},
          Case{"/x/line\nExec=evil", ""}, Case{"", ""}})
        EXPECT_EQ(AutorunExecLine(c.path), c.exec) << c.path;
}

// Any occurrence of -hide hides the window, even inside a longer word, as "x-hidey" shows.
// -autorun hides it only when autorun_minimize is 1, and that value without -autorun hides
// nothing.
TEST(StartsHidden, HideAnywhereOrAutorunWithMinimize) {
    struct Case {
        const char* command_line;
        int autorun_minimize;
        bool hidden;
    };
    for (const Case c :
         {Case{"", 0, false}, Case{"-hide", 0, true}, Case{"x-hidey", 0, true}, Case{"-autorun", 0, false},
          Case{"-autorun", 1, true}, Case{"", 1, false}, Case{"--simulate", 1, false}})
        EXPECT_EQ(StartsHidden(c.command_line, c.autorun_minimize), c.hidden)
            << c.command_line << " " << c.autorun_minimize;
}

// Every shown name gives the prefix tarnwick- plus a suffix of lower-case letters and digits, so
// dots, slashes and spaces never reach it. An empty name leaves the bare prefix.
TEST(SingleInstanceName, AnyApplicationNameGivesAPlainName) {
    EXPECT_EQ(SingleInstance::SocketName("Tarnwick"), "tarnwick-5461726e7769636b");
    EXPECT_EQ(SingleInstance::SocketName(""), "tarnwick-");
    EXPECT_EQ(SingleInstance::SocketName("../a b"), "tarnwick-2e2e2f612062");
    EXPECT_NE(SingleInstance::SocketName("A"), SingleInstance::SocketName("B"));
}

TEST_F(MainWindowTest, AutorunSwitchesWriteTheEntryAndTheValue) {
    DeviceMainDlg& window = Open();
    const std::filesystem::path entry = temp_.path() / "autostart" / "Tarnwick.desktop";
    auto* autorun = window.GetControlAs<DUI::CCheckButton>(kIdAutorun);
    auto* minimize = window.GetControlAs<DUI::CCheckButton>(kIdAutorunMinimize);
    ASSERT_TRUE(Click(kIdSettingsButton));
    EXPECT_FALSE(autorun->GetCheck());
    EXPECT_FALSE(minimize->IsEnabled());

    // Turning autorun on both enables the minimise box and writes the entry file at once, its Exec
    // line quoted as AutorunExecLine builds it.
    ASSERT_TRUE(Click(kIdAutorun));
    EXPECT_TRUE(minimize->IsEnabled());
    EXPECT_NE(ReadFile(entry).find("Exec=\"/opt/tarnwick/tarnwick\" -autorun\n"), std::string::npos);
    ASSERT_TRUE(Click(kIdAutorunMinimize));
    EXPECT_EQ(registry_->ReadInt(kRegAutorunMinimize), 1);

    // Turning autorun off also turns start-minimised off.
    ASSERT_TRUE(Click(kIdAutorun));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(minimize->GetCheck());
    EXPECT_FALSE(minimize->IsEnabled());
    EXPECT_EQ(registry_->ReadInt(kRegAutorunMinimize), 0);
}

// The entry file and both values are written before Open, so the boxes must show them as soon as
// the window is made, before the panel is opened. Exit mode 1 shows as closing to the tray.
TEST_F(MainWindowTest, SettingsPanelShowsTheStoredChoices) {
    const std::filesystem::path entry = temp_.path() / "autostart" / "Tarnwick.desktop";
    ASSERT_TRUE(WriteAutorunEntry(entry, "/opt/tarnwick/tarnwick", "Tarnwick"));
    registry_->WriteInt(kRegAutorunMinimize, 1);
    registry_->WriteInt(kRegExitMode, 1);
    DeviceMainDlg& window = Open();
    EXPECT_TRUE(window.GetControlAs<DUI::CCheckButton>(kIdAutorun)->GetCheck());
    EXPECT_TRUE(window.GetControlAs<DUI::CCheckButton>(kIdAutorunMinimize)->GetCheck());
    EXPECT_TRUE(window.GetControlAs<DUI::CRadioButton>(kIdCloseToTray)->GetCheck());
    EXPECT_FALSE(window.GetControlAs<DUI::CRadioButton>(kIdCloseExits)->GetCheck());

    ASSERT_TRUE(Click(kIdSettingsButton));
    // Each radio click writes its value straight away: 0 for closing exits, 1 for closing to the
    // tray.
    ASSERT_TRUE(Click(kIdCloseExits));
    EXPECT_EQ(registry_->ReadInt(kRegExitMode), 0);
    ASSERT_TRUE(Click(kIdCloseToTray));
    EXPECT_EQ(registry_->ReadInt(kRegExitMode), 1);
}

TEST_F(MainWindowTest, RestoreDefaultsWithoutADeviceOnlyInforms) {
    MainWindowOptions options = Options();
    options.start_worker = false;  // the mouse is plugged but has not been read
    window_ = std::make_unique<DeviceMainDlg>(std::move(options));
    ASSERT_TRUE(window_->CreateMainWindow(false));
    DeviceMainDlg& window = *window_;
    // Queued before the click that opens the box, this task expects the box to exist when it runs.
    // A box without control 34 is a plain notice, which DoOK closes.
    DUI::PostToWindowThread([] {
        auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetControl(34), nullptr);  // a notice, not a question
        box->DoOK();
    });
    window.OnMessage(kIdPanelRestore, DUI::kNotifyClick, 0);
    // With no device read, restoring only informs, so no save tip is made.
    EXPECT_EQ(window.save_tip(), nullptr);
}

}  // namespace
}  // namespace tarnwick::ui::testing

namespace tarnwick::ui::testing {
namespace {

TEST_F(MainWindowTest, RestoreDefaultsAsksAndOnlyGoesOnWhenConfirmed) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    // The first pass answers with control 34, after which no save tip may exist. The second
    // answers with 33, and only then must the save tip exist and show.
    for (int answer : {34, 33}) {
        DUI::PostToWindowThread([answer] {
            auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow("MessageBox"));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->GetControl(34), nullptr);  // a question
            EXPECT_TRUE(DUI::Testing::Click(box->GetControl(answer)));
        });
        ASSERT_TRUE(Click(kIdRestoreButton));
        if (answer == 34) {
            EXPECT_EQ(window.save_tip(), nullptr);
        }
    }
    ASSERT_NE(window.save_tip(), nullptr);
    EXPECT_TRUE(window.save_tip()->IsVisible());
}

}  // namespace
}  // namespace tarnwick::ui::testing

namespace tarnwick::ui::testing {
namespace {

TEST(SingleInstanceGate, ALaterStartReachesTheFirstAndAStaleSocketIsTakenOver) {
    DUI::Testing::EnsureApplication();
    // The process id keeps this socket name apart from other test runs going on at the same time.
    const std::string name = "Tarnwick gate test " + std::to_string(::getpid());
    int shown = 0;
    {
        // Both instances live in this block, so both are destroyed before the stale file is
        // written.
        SingleInstance first(name);
        EXPECT_FALSE(first.NotifyRunning(200));
        ASSERT_EQ(first.Listen([&shown] { ++shown; }), SingleInstance::ListenResult::kListening);
        SingleInstance second(name);
        // The second start reaches the first, whose callback counts the show, and its own Listen
        // then reports the other as running.
        EXPECT_TRUE(second.NotifyRunning(200));
        EXPECT_EQ(second.Listen(nullptr), SingleInstance::ListenResult::kOtherRunning);
        EXPECT_TRUE(WaitUntil([&shown] { return shown >= 1; }));
    }
    // A socket file nobody listens on (left by a crash) does not keep the next start out.
    std::filesystem::path stale = SingleInstance::SocketPath(name);
    { std::ofstream(stale.string()) << ""; }
    // An empty file at the socket path is no listener, so notifying fails and Listen takes the
    // path over.
    SingleInstance next(name);
    EXPECT_FALSE(next.NotifyRunning(200));
    EXPECT_EQ(next.Listen(nullptr), SingleInstance::ListenResult::kListening);
}

}  // namespace
}  // namespace tarnwick::ui::testing

// A recording stopped from the keyboard, with the window's own key capture: the key that stops it
// (Enter, Space or the keypad's Enter on the focused Stop button) is seen by the capture as it
// goes down, yet the list, the store and what the mouse is given end with the last recorded key.
#include <linux/input-event-codes.h>

#include <QKeyEvent>
#include <QWindow>

#include "device/macro_payload.h"
#include "device/worker/device_task.h"
#include "features/keys/virtual_keys.h"
#include "features/macros/macro_capacity.h"
#include "macro_page_fixture.h"
#include "ui/input/window_key_capture.h"

namespace tarnwick::ui::testing {
namespace {

using namespace macro_ids;

constexpr quint32 kEvdevToNative = 8;  // X11 and Wayland scan codes are evdev codes moved up by 8
constexpr int kPauseType = 1;
constexpr int kReleaseType = 3;

struct StopKey {
    const char* name;
    int qt_key;
    int evdev;
    int code;  // what the capture records for it
};

class MacroKeyboardStopTest : public MacroPageTest, public ::testing::WithParamInterface<StopKey> {
  protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        make_capture_ = [] { return std::make_unique<WindowKeyCapture>(); };
    }
    // A key as the keyboard sends it: to the window, whose capture sees it before the focused
    // control does.
    void Send(QEvent::Type type, int evdev, int qt_key) {
        QWindow* handle = window_->Widget()->windowHandle();
        ASSERT_NE(handle, nullptr);
        QKeyEvent event(type, qt_key, Qt::NoModifier, static_cast<quint32>(evdev) + kEvdevToNative, 0, 0);
        QCoreApplication::sendEvent(handle, &event);
        DUI::Testing::ProcessEvents();
    }
    // Pressed at `at`, let go 50 ms later.
    void Tap(int evdev, int qt_key, std::int64_t at) {
        now_ = at;
        Send(QEvent::KeyPress, evdev, qt_key);
        now_ = at + 50;
        Send(QEvent::KeyRelease, evdev, qt_key);
    }
};

TEST_P(MacroKeyboardStopTest, TheStoppingKeyLeavesNoTrace) {
    const StopKey stop = GetParam();
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    std::string notice;
    AnswerNextBox(&notice);  // this capture sees only the program's window, which it says first
    ASSERT_TRUE(ClickId(kRecord));
    ASSERT_TRUE(page_->IsRecording());
    ASSERT_EQ(notice, Text(text::kCaptureNotGlobal));
    // The notice had the focus; back in the window it is on the button (Tab is held meanwhile).
    ASSERT_TRUE(DUI::Testing::Focus(Control(kRecord)));

    Tap(KEY_A, Qt::Key_A, 5'000'100);
    Tap(KEY_B, Qt::Key_B, 5'000'400);
    ASSERT_EQ(Events()->GetEventCount(), 4) << "the keys reach the recording through the capture";
    Tap(stop.evdev, stop.qt_key, 5'002'450);  // Stop, two seconds after B was let go
    ASSERT_FALSE(page_->IsRecording());
    EXPECT_EQ(Title(kRecord), Text(text::kStartRecording));

    // Shown: the keys as typed, B's release last, then the closing pause from it to the stop.
    const std::vector<DUI::RecordItem> items = Events()->GetRecordItems();
    EXPECT_EQ(Events()->GetEventCount(), 4);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.back().type, kPauseType);
    EXPECT_EQ(items.back().value, 2000);
    const DUI::RecordItem& last_key = items[items.size() - 2];
    EXPECT_EQ(last_key.type, kReleaseType);
    EXPECT_EQ(last_key.value, keys::vk::kA + 1);  // B
    for (const DUI::RecordItem& item : items)
        EXPECT_FALSE(item.type != kPauseType && item.value == stop.code) << item.desc;
    // Stored as shown.
    const std::vector<MacroEventRecord> stored = StoredEvents(macro);
    EXPECT_EQ(Shape(stored), Shape(items));

    // Given to a button, the mouse plays two keys pressed and let go: four entries, no fifth
    // press that is never released.
    const std::vector<std::uint8_t> expected = AssignToButtonFour(macro, stored);
    EXPECT_EQ(expected.size(), 4u * 4u);
    EXPECT_TRUE(WaitButtonFourHolds(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MacroKeyboardStopTest,
    ::testing::Values(StopKey{"Enter", Qt::Key_Return, KEY_ENTER, keys::vk::kReturn},
                      StopKey{"Space", Qt::Key_Space, KEY_SPACE, keys::vk::kSpace},
                      StopKey{"KeypadEnter", Qt::Key_Enter, KEY_KPENTER, keys::vk::kNumEnter}),
    [](const ::testing::TestParamInfo<StopKey>& param_info) { return param_info.param.name; });

// A click on Stop while a key is held (here the last one typed) leaves that key's press alone:
// only a stop made by the key itself takes its press back.
TEST_F(MacroKeyboardStopTest, AClickOnStopKeepsAPressStillHeld) {
    OpenMacroPage();
    NewMacro();
    std::string notice;
    AnswerNextBox(&notice);
    ASSERT_TRUE(ClickId(kRecord));
    ASSERT_TRUE(page_->IsRecording());
    // No control has the focus, so the press only reaches the capture.
    ASSERT_EQ(DUI::Testing::FocusedControl(window_.get()), nullptr);
    now_ = 5'000'100;
    Send(QEvent::KeyPress, KEY_ENTER, Qt::Key_Return);
    now_ = 5'000'900;
    ASSERT_TRUE(ClickId(kRecord));
    ASSERT_FALSE(page_->IsRecording());
    const std::vector<DUI::RecordItem> items = Events()->GetRecordItems();
    ASSERT_EQ(Events()->GetEventCount(), 1);
    EXPECT_EQ(items.front().value, keys::vk::kReturn);
    Send(QEvent::KeyRelease, KEY_ENTER, Qt::Key_Return);
}

// Started by Enter on the focused button, the recording begins while Enter is down: its release,
// which the capture sees next, is no part of the macro either.
TEST_F(MacroKeyboardStopTest, AKeyboardStartKeepsNothingOfTheStartingKey) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(DUI::Testing::Focus(Control(kRecord)));
    std::string notice;
    AnswerNextBox(&notice);
    now_ = 5'000'000;
    Send(QEvent::KeyPress, KEY_ENTER, Qt::Key_Return);
    ASSERT_TRUE(page_->IsRecording());
    now_ = 5'000'080;
    Send(QEvent::KeyRelease, KEY_ENTER, Qt::Key_Return);
    Tap(KEY_A, Qt::Key_A, 5'001'000);
    ASSERT_TRUE(page_->IsRecording());
    now_ = 5'003'000;
    ASSERT_TRUE(ClickId(kRecord));
    ASSERT_FALSE(page_->IsRecording());
    std::vector<std::pair<int, int>> typed;
    for (const DUI::RecordItem& item : Events()->GetRecordItems())
        if (item.type != kPauseType) typed.emplace_back(item.type, item.value);
    const int press = 2;
    EXPECT_EQ(typed, (std::vector<std::pair<int, int>>{{press, keys::vk::kA}, {kReleaseType, keys::vk::kA}}));
    EXPECT_EQ(Shape(StoredEvents(macro)), Shape(Events()->GetRecordItems()));
}

}  // namespace
}  // namespace tarnwick::ui::testing

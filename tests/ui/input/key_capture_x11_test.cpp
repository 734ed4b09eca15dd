// The key captures against a real X server (run under xvfb-run): keys typed through XTest reach
// a running capture in order, with their codes and names.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facette/m_window.h"
#include "facette/testing.h"
#include "features/keys/modifier_state.h"
#include "platform/x11/x11_raw_keys.h"
#include "ui/input/window_key_capture.h"
#include "ui/input/x11_key_capture.h"
#include "ui/input/x_injector.h"

namespace tarnwick::ui {
namespace {

using keys::kRawActionPress;
using keys::kRawActionRelease;
using keys::kRawKindKeyboard;
using keys::RawKeyEvent;
using tarnwick::testing::XInjector;

constexpr int P = kRawActionPress;
constexpr int R = kRawActionRelease;

RawKeyEvent Key(int action, int code, const char* name) {
    return {kRawKindKeyboard, action, code, name};
}

bool WaitUntil(const std::function<bool()>& done, int cap_ms = 5000) {
    for (int waited = 0; waited < cap_ms && !done(); waited += 2) DUI::Testing::ProcessEvents(2);
    return done();
}

class KeyCaptureX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        DUI::Testing::EnsureApplication();
        ASSERT_TRUE(injector_.ok()) << "the display offers no XTest";
        injector_.SetNumLock(false);
        keys::ProcessModifierState().Reset();
        owner_.Create(nullptr, "capture owner", 0, 0, DUI::Rect{0, 0, 300, 200});
    }
    void TearDown() override { owner_.DestroyWindow(); }

    KeyCapture::Sink Recorder(std::vector<RawKeyEvent>& into) {
        return [&into](const RawKeyEvent& event) { into.push_back(event); };
    }
    bool WaitCount(const std::vector<RawKeyEvent>& events, size_t count) {
        return WaitUntil([&] { return events.size() >= count; });
    }
    // Waits until another client of the server has seen the release of `evdev_code`: every
    // client was sent the key by then.
    bool WitnessRelease(platform::X11RawKeys& witness, int evdev_code) {
        bool seen = false;
        return WaitUntil([&] {
            for (const platform::X11KeyReport& report : witness.TakeReports())
                seen = seen || (!report.press && report.evdev_code == evdev_code);
            return seen;
        });
    }

    XInjector injector_;
    DUI::MWindow owner_;
};

TEST_F(KeyCaptureX11, RunningCaptureSeesKeysTypedIntoAnotherWindow) {
    X11KeyCapture capture(platform::X11RawKeys::Open());
    std::vector<RawKeyEvent> events;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    ASSERT_TRUE(capture.registered());
    EXPECT_TRUE(capture.IsGlobal());
    EXPECT_EQ(capture.Mode(), KeyCapture::kModeRecord);
    injector_.FocusOwnWindow();  // the program does not have the focus

    injector_.Press(KEY_LEFTSHIFT);
    injector_.Press(KEY_RIGHTSHIFT);
    injector_.Release(KEY_RIGHTSHIFT);
    injector_.Release(KEY_LEFTSHIFT);
    injector_.Tap(KEY_A);
    injector_.Tap(KEY_RIGHTCTRL);
    injector_.Tap(KEY_KP7);
    injector_.Tap(KEY_KPENTER);
    injector_.Tap(KEY_MINUS);
    const std::vector<RawKeyEvent> expected = {
        Key(P, 160, "Shift"), Key(P, 161, "RShift"), Key(R, 161, "RShift"),    Key(R, 160, "Shift"),
        Key(P, 'A', "A"),     Key(R, 'A', "A"),      Key(P, 163, "RCtrl"),     Key(R, 163, "RCtrl"),
        Key(P, 103, "Home"),  Key(R, 103, "Home"),   Key(P, 108, "Num Enter"), Key(R, 108, "Num Enter"),
        Key(P, 0xBD, "-"),    Key(R, 0xBD, "-"),
    };
    ASSERT_TRUE(WaitCount(events, expected.size())) << events.size() << " events";
    EXPECT_EQ(events, expected);
    EXPECT_EQ(keys::ProcessModifierState().bits(), 0);
    capture.End(&owner_);
}

TEST_F(KeyCaptureX11, NumLockOnGivesTheKeypadNames) {
    X11KeyCapture capture(platform::X11RawKeys::Open());
    std::vector<RawKeyEvent> events;
    injector_.SetNumLock(true);
    capture.Start(&owner_, KeyCapture::kModeKeyPageKey, Recorder(events));
    injector_.Tap(KEY_KP7);
    ASSERT_TRUE(WaitCount(events, 2));
    EXPECT_EQ(events[0], Key(P, 103, "Num 7"));
    injector_.SetNumLock(false);
}

TEST_F(KeyCaptureX11, EndedCaptureDeliversNothing) {
    std::unique_ptr<platform::X11RawKeys> witness = platform::X11RawKeys::Open();
    ASSERT_TRUE(witness && witness->SelectRawKeys());
    X11KeyCapture capture(platform::X11RawKeys::Open());
    std::vector<RawKeyEvent> first;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(first));
    injector_.Tap(KEY_A);
    ASSERT_TRUE(WaitCount(first, 2));

    capture.End(&owner_);
    EXPECT_FALSE(capture.IsActive());
    EXPECT_EQ(capture.Mode(), 0);
    injector_.Tap(KEY_B);
    ASSERT_TRUE(WitnessRelease(*witness, KEY_B));
    DUI::Testing::ProcessEvents(50);
    EXPECT_EQ(first.size(), 2u);

    // A new capture gets the keys from its start on, the old sink nothing more.
    std::vector<RawKeyEvent> second;
    capture.Start(&owner_, KeyCapture::kModeEventKeyEdit, Recorder(second));
    injector_.Tap(KEY_C);
    ASSERT_TRUE(WaitCount(second, 2));
    EXPECT_EQ(second, (std::vector<RawKeyEvent>{Key(P, 'C', "C"), Key(R, 'C', "C")}));
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(KeyCaptureX11, StartingACaptureEndsTheOneBefore) {
    X11KeyCapture capture(platform::X11RawKeys::Open());
    DUI::MWindow other;
    std::vector<RawKeyEvent> first;
    std::vector<RawKeyEvent> second;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(first));
    capture.Start(&other, KeyCapture::kModeKeyPageKey, Recorder(second));
    capture.End(&owner_);  // not the holder: nothing changes
    EXPECT_TRUE(capture.IsActive());
    injector_.Tap(KEY_D);
    ASSERT_TRUE(WaitCount(second, 2));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second[0], Key(P, 'D', "D"));
}

TEST_F(KeyCaptureX11, FailedRegistrationIsMadeOnceMoreThenNoKeysArrive) {
    std::unique_ptr<platform::X11RawKeys> witness = platform::X11RawKeys::Open();
    ASSERT_TRUE(witness && witness->SelectRawKeys());
    int attempts = 0;
    X11KeyCapture capture(platform::X11RawKeys::Open(), [&](platform::X11RawKeys&) {
        ++attempts;
        return false;
    });
    std::vector<RawKeyEvent> events;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(capture.registered());
    EXPECT_TRUE(capture.IsActive());
    injector_.Tap(KEY_G);
    ASSERT_TRUE(WitnessRelease(*witness, KEY_G));
    DUI::Testing::ProcessEvents(50);
    EXPECT_TRUE(events.empty());
    // The next capture asks again.
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    EXPECT_EQ(attempts, 4);
}

TEST_F(KeyCaptureX11, RegistrationThatSucceedsTheSecondTimeDeliversKeys) {
    int attempts = 0;
    X11KeyCapture capture(platform::X11RawKeys::Open(), [&](platform::X11RawKeys& keys) {
        return ++attempts == 2 && keys.SelectRawKeys();
    });
    std::vector<RawKeyEvent> events;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    EXPECT_TRUE(capture.registered());
    injector_.Tap(KEY_H);
    ASSERT_TRUE(WaitCount(events, 2));
    EXPECT_EQ(events[1], Key(R, 'H', "H"));
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    EXPECT_EQ(attempts, 2);  // registered once for all later captures
}

TEST_F(KeyCaptureX11, HeldKeyRepeatsAtTheServersRate) {
    injector_.SetAutoRepeat(150, 30);
    X11KeyCapture capture(platform::X11RawKeys::Open());
    std::vector<RawKeyEvent> events;
    std::vector<std::chrono::steady_clock::time_point> times;
    capture.Start(&owner_, KeyCapture::kModeRecord, [&](const RawKeyEvent& event) {
        events.push_back(event);
        times.push_back(std::chrono::steady_clock::now());
    });
    injector_.Press(KEY_E);
    ASSERT_TRUE(WaitCount(events, 4));  // the press and three repeats
    // The first repeat waits for the delay (coarse timers may fire up to 5 % early).
    EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(140));
    injector_.Release(KEY_E);
    ASSERT_TRUE(WaitUntil([&] { return !events.empty() && events.back().action == R; }));
    const size_t after_release = events.size();
    for (size_t i = 0; i + 1 < after_release; ++i) EXPECT_EQ(events[i], Key(P, 'E', "E")) << i;
    // Nothing repeats once the key is up (four intervals pass without a press).
    DUI::Testing::ProcessEvents(120);
    EXPECT_EQ(events.size(), after_release);
    injector_.SetAutoRepeat(660, 40);
}

TEST_F(KeyCaptureX11, ModifiersDoNotRepeat) {
    injector_.SetAutoRepeat(60, 20);
    X11KeyCapture capture(platform::X11RawKeys::Open());
    std::vector<RawKeyEvent> events;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    injector_.Press(KEY_LEFTCTRL);
    ASSERT_TRUE(WaitCount(events, 1));
    DUI::Testing::ProcessEvents(200);  // the delay and several intervals: a letter would repeat
    injector_.Release(KEY_LEFTCTRL);
    ASSERT_TRUE(WaitCount(events, 2));
    EXPECT_EQ(events, (std::vector<RawKeyEvent>{Key(P, 162, "Ctrl"), Key(R, 162, "Ctrl")}));
    injector_.SetAutoRepeat(660, 40);
}

// Window events: only keys typed into our own window count.
TEST_F(KeyCaptureX11, WindowEventsModeSeesOnlyOurWindow) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the xcb platform";
    WindowKeyCapture capture;
    EXPECT_FALSE(capture.IsGlobal());
    owner_.ShowWindow(true);
    QWidget* widget = owner_.Widget();
    ASSERT_TRUE(WaitUntil([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }));
    std::vector<RawKeyEvent> events;
    capture.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));

    injector_.FocusOwnWindow();
    injector_.Tap(KEY_B);  // typed into another program: not seen
    injector_.Focus(widget->winId());
    ASSERT_TRUE(WaitUntil([&] { return widget->isActiveWindow(); }));
    injector_.Press(KEY_RIGHTSHIFT);
    injector_.Tap(KEY_A);
    injector_.Release(KEY_RIGHTSHIFT);
    injector_.Tap(KEY_KP7);
    injector_.Tap(KEY_KPENTER);
    const std::vector<RawKeyEvent> expected = {
        Key(P, 161, "RShift"), Key(P, 'A', "A"),    Key(R, 'A', "A"),         Key(R, 161, "RShift"),
        Key(P, 103, "Home"),   Key(R, 103, "Home"), Key(P, 108, "Num Enter"), Key(R, 108, "Num Enter"),
    };
    ASSERT_TRUE(WaitCount(events, expected.size())) << events.size() << " events";
    EXPECT_EQ(events, expected);

    capture.End(&owner_);
    injector_.Tap(KEY_C);
    std::unique_ptr<platform::X11RawKeys> witness = platform::X11RawKeys::Open();
    ASSERT_TRUE(witness && witness->SelectRawKeys());
    injector_.Tap(KEY_D);
    ASSERT_TRUE(WitnessRelease(*witness, KEY_D));
    DUI::Testing::ProcessEvents(50);
    EXPECT_EQ(events.size(), expected.size());
}

}  // namespace
}  // namespace tarnwick::ui

int main(int argc, char** argv) {
    // Real X events need the X platform (the test scripts choose offscreen for every program).
    if (std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

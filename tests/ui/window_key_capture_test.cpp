// The window-events key capture offscreen: Qt key events that reach the owner window become
// decoded keys, once each, and nothing arrives outside a capture.
#include "ui/input/window_key_capture.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <vector>

#include "facette/m_window.h"
#include "facette/testing.h"
#include "features/keys/modifier_state.h"
#include "ui/input/default_key_capture.h"
#include "ui_fixture.h"

namespace tarnwick::ui {
namespace {

using keys::kRawActionPress;
using keys::kRawActionRelease;
using keys::kRawKindKeyboard;
using keys::RawKeyEvent;

// One-letter aliases keep the expected-event tables below on few lines.
constexpr int P = kRawActionPress;
constexpr int R = kRawActionRelease;
// On X11 a native scan code is the evdev code plus 8, so KEY_A (30) is sent as 38, as the platform
// would deliver it.
constexpr quint32 kEvdevToNative = 8;

// Builds an expected keyboard event in field order kind, action, code, name.
RawKeyEvent Key(int action, int code, const char* name) {
    return {kRawKindKeyboard, action, code, name};
}

class WindowKeyCaptureTest : public ::testing::Test {
  protected:
    // Clearing the shared modifier state keeps a Shift left pressed by an earlier test from
    // changing how keys decode. Both windows are shown so keys can target either one.
    void SetUp() override {
        DUI::Testing::EnsureApplication();
        keys::ProcessModifierState().Reset();
        owner_.Create(nullptr, "capture owner", 0, 0, DUI::Rect{0, 0, 300, 200});
        other_.Create(nullptr, "other window", 0, 0, DUI::Rect{0, 0, 300, 200});
        owner_.ShowWindow(true);
        other_.ShowWindow(true);
    }
    void TearDown() override {
        owner_.DestroyWindow();
        other_.DestroyWindow();
    }
    // The sink holds `into` by reference, so the vector must outlive the capture that calls it.
    KeyCapture::Sink Recorder(std::vector<RawKeyEvent>& into) {
        return [&into](const RawKeyEvent& event) { into.push_back(event); };
    }
    // Sends a key to the window as the platform would: to its QWindow, which passes it on to the
    // focused widget.
    static void Send(DUI::MWindow& window, QEvent::Type type, int evdev_code, int qt_key = Qt::Key_unknown,
                     bool repeat = false) {
        QWindow* handle = window.Widget()->windowHandle();
        ASSERT_NE(handle, nullptr);
        // Evdev code 0 is sent as native code 0, which is a key with no scan code at all.
        const quint32 native = evdev_code == 0 ? 0 : static_cast<quint32>(evdev_code) + kEvdevToNative;
        QKeyEvent event(type, qt_key, Qt::NoModifier, native, 0, 0, QString(), repeat);
        // sendEvent delivers synchronously, so any sink call has already run when Send returns.
        QCoreApplication::sendEvent(handle, &event);
    }
    // A press then a release of the same key, never marked as a repeat.
    static void Tap(DUI::MWindow& window, int evdev_code, int qt_key = Qt::Key_unknown) {
        Send(window, QEvent::KeyPress, evdev_code, qt_key);
        Send(window, QEvent::KeyRelease, evdev_code, qt_key);
    }

    DUI::MWindow owner_;
    DUI::MWindow other_;
    WindowKeyCapture capture_;
};

TEST_F(WindowKeyCaptureTest, OwnerWindowKeysAreDecodedOnceEach) {
    std::vector<RawKeyEvent> events;
    capture_.Start(&owner_, KeyCapture::kModeKeyPageKey, Recorder(events));
    EXPECT_TRUE(capture_.IsActive());
    EXPECT_FALSE(capture_.IsGlobal());
    EXPECT_EQ(capture_.Mode(), KeyCapture::kModeKeyPageKey);
    Send(owner_, QEvent::KeyPress, KEY_LEFTSHIFT, Qt::Key_Shift);
    Send(owner_, QEvent::KeyPress, KEY_RIGHTSHIFT, Qt::Key_Shift);
    Send(owner_, QEvent::KeyRelease, KEY_RIGHTSHIFT, Qt::Key_Shift);
    Send(owner_, QEvent::KeyRelease, KEY_LEFTSHIFT, Qt::Key_Shift);
    Tap(owner_, KEY_KP7, Qt::Key_Home);  // Num Lock off
    Tap(owner_, KEY_KP7, Qt::Key_7);     // Num Lock on
    Tap(owner_, KEY_KPENTER, Qt::Key_Enter);
    Tap(owner_, KEY_YEN);
    // KEY_KP7 decodes to code 103 in both taps, and only its name follows the Qt key. The two
    // shifts keep separate codes and names, and their interleaved presses and releases arrive in
    // sending order.
    const std::vector<RawKeyEvent> expected = {
        Key(P, 160, "Shift"),     Key(P, 161, "RShift"),       Key(R, 161, "RShift"),
        Key(R, 160, "Shift"),     Key(P, 103, "Home"),         Key(R, 103, "Home"),
        Key(P, 103, "Num 7"),     Key(R, 103, "Num 7"),        Key(P, 108, "Num Enter"),
        Key(R, 108, "Num Enter"), Key(P, 137, "\xEF\xBF\xA5"), Key(R, 137, "\xEF\xBF\xA5"),
    };
    EXPECT_EQ(events, expected);
}

TEST_F(WindowKeyCaptureTest, RepeatsArePressesAndTheirReleasesAreDropped) {
    std::vector<RawKeyEvent> events;
    capture_.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    Send(owner_, QEvent::KeyPress, KEY_A, Qt::Key_A);
    // A release marked as a repeat is dropped, and the repeated press after it arrives as a plain
    // press. So three events are recorded for four sends.
    Send(owner_, QEvent::KeyRelease, KEY_A, Qt::Key_A, true);
    Send(owner_, QEvent::KeyPress, KEY_A, Qt::Key_A, true);
    Send(owner_, QEvent::KeyRelease, KEY_A, Qt::Key_A);
    EXPECT_EQ(events, (std::vector<RawKeyEvent>{Key(P, 'A', "A"), Key(P, 'A', "A"), Key(R, 'A', "A")}));
}

TEST_F(WindowKeyCaptureTest, KeysOutsideTheOwnerOrTheCaptureAreNotSeen) {
    std::vector<RawKeyEvent> events;
    Tap(owner_, KEY_Q);  // before any capture
    capture_.Start(&owner_, KeyCapture::kModeRecord, Recorder(events));
    // Only the R and T taps fall inside a capture on the owner and carry a decodable scan code.
    Tap(other_, KEY_W);             // another window
    Tap(owner_, 0, Qt::Key_E);      // no scan code: nothing to place the key by
    Tap(owner_, KEY_BRIGHTNESSUP);  // a key without a code
    Tap(owner_, KEY_R);
    capture_.End(&other_);  // not the holder
    Tap(owner_, KEY_T);
    capture_.End(&owner_);
    EXPECT_FALSE(capture_.IsActive());
    // After End the mode reads 0 as well as inactive, and the later Y tap is not recorded.
    EXPECT_EQ(capture_.Mode(), 0);
    Tap(owner_, KEY_Y);
    EXPECT_EQ(events, (std::vector<RawKeyEvent>{Key(P, 'R', "R"), Key(R, 'R', "R"), Key(P, 'T', "T"),
                                                Key(R, 'T', "T")}));
}

TEST_F(WindowKeyCaptureTest, StartingACaptureEndsTheOneBefore) {
    std::vector<RawKeyEvent> first;
    std::vector<RawKeyEvent> second;
    capture_.Start(&owner_, KeyCapture::kModeRecord, Recorder(first));
    // Starting on other_ replaces the owner's capture. The first sink then gets nothing, not even
    // keys sent to its own window.
    capture_.Start(&other_, KeyCapture::kModeEventKeyEdit, Recorder(second));
    Tap(owner_, KEY_A);
    Tap(other_, KEY_B);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<RawKeyEvent>{Key(P, 'B', "B"), Key(R, 'B', "B")}));
}

TEST_F(WindowKeyCaptureTest, SinkMayEndTheCapture) {
    std::vector<RawKeyEvent> events;
    // The sink ends the capture from inside its own call. So the release of the same tap is not
    // delivered and only the press is recorded.
    capture_.Start(&owner_, KeyCapture::kModeRecord, [&](const RawKeyEvent& event) {
        events.push_back(event);
        capture_.End(&owner_);
    });
    Tap(owner_, KEY_A);
    EXPECT_EQ(events, (std::vector<RawKeyEvent>{Key(P, 'A', "A")}));
}

TEST_F(WindowKeyCaptureTest, OwnerDestroyedDuringACaptureTakesNoMoreKeys) {
    std::vector<RawKeyEvent> events;
    auto doomed = std::make_unique<DUI::MWindow>();
    doomed->Create(nullptr, "doomed owner", 0, 0, DUI::Rect{0, 0, 300, 200});
    doomed->ShowWindow(true);
    capture_.Start(doomed.get(), KeyCapture::kModeEventKeyEdit, Recorder(events));
    Tap(*doomed, KEY_A);
    // Only the keys sent while the owner lived are recorded; the later tap on other_ reaches no
    // sink.
    doomed.reset();
    Tap(other_, KEY_B);
    EXPECT_EQ(events, (std::vector<RawKeyEvent>{Key(P, 'A', "A"), Key(R, 'A', "A")}));
}

class DefaultKeyCaptureTest : public testing::MainWindowTest {};

TEST_F(DefaultKeyCaptureTest, VariableChoosesWindowEventsAndTheWindowHasACapture) {
    // The variable is set before both CreateDefaultKeyCapture and Open, so both pick the
    // window-events capture. It is cleared at the end so later tests start without it.
    setenv(kKeyCaptureVariable, kKeyCaptureWindowEvents, 1);
    const std::unique_ptr<KeyCapture> capture = CreateDefaultKeyCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(capture->IsGlobal());
    DeviceMainDlg& window = Open();
    ASSERT_NE(window.key_capture(), nullptr);
    EXPECT_FALSE(window.key_capture()->IsGlobal());
    // The window has a capture but holds no key until something starts one.
    EXPECT_FALSE(window.key_capture()->IsActive());
    unsetenv(kKeyCaptureVariable);
}

}  // namespace
}  // namespace tarnwick::ui

// Recording on the macro page with a test key capture and a fake clock: pauses by delay rule,
// the 31000 ms cap, the closing pause, the 30-event limit, the page disabled while recording,
// the notice of a capture that is not global, and a recorded macro reaching the mouse's slot.
#include "device/macro_payload.h"
#include "device/worker/device_task.h"
#include "features/macros/macro_capacity.h"
#include "macro_page_fixture.h"

namespace tarnwick::ui::testing {
namespace {

using namespace macro_ids;

// Adds helpers that drive the test key capture at chosen times on the fake clock read through
// now_, so every pause the page measures follows from the numbers passed to Tap.
class MacroRecordingTest : public MacroPageTest {
  protected:
    // A key press and release at `at` and `at` + 50 ms.
    void Tap(int code, const std::string& name, std::int64_t at) {
        // ASSERT_TRUE in this void helper returns only from Tap, not from the test, so after a
        // failed delivery the caller still goes on to its next step.
        now_ = at;
        ASSERT_TRUE(capture_->Deliver(code, name, true));
        now_ = at + 50;
        ASSERT_TRUE(capture_->Deliver(code, name, false));
    }
    // Collects the values of the list's type-1 items in list order; the tests compare whole
    // sequences, so an extra, missing or moved pause fails them.
    std::vector<int> Pauses() {
        std::vector<int> pauses;
        for (const DUI::RecordItem& item : Events()->GetRecordItems())
            if (item.type == 1) pauses.push_back(item.value);
        return pauses;
    }
};

TEST_F(MacroRecordingTest, RecordedPausesAreMeasuredCappedAndClosedInVariantA) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(ClickId(kRecord));
    ASSERT_TRUE(page_->IsRecording());
    EXPECT_EQ(capture_->Mode(), KeyCapture::kModeRecord);
    EXPECT_EQ(Title(kRecord), Text(text::kStopRecording));
    // Only the record button stays usable.
    EXPECT_FALSE(Control(kMacroList)->IsEnabled());
    EXPECT_FALSE(Control(kInsertMenu)->IsEnabled());
    EXPECT_FALSE(Control(kIdTabs)->IsEnabled());
    EXPECT_FALSE(Control(kIdProfileButton)->IsEnabled());
    EXPECT_TRUE(Control(kRecord)->IsEnabled());

    // Worked: A goes down at 5,000,100 and up at 5,000,150 (pause 50); B goes down at 5,045,150,
    // 45,000 ms later, which is held at 31000; B goes up 50 ms after that.
    Tap(65, "A", 5'000'100);
    Tap(66, "B", 5'045'150);  // 45 s after the release of A
    EXPECT_TRUE(StoredEvents(macro).empty()) << "the store is written when recording stops";
    // The stop click at 5,047,200 comes 2000 ms after B's release at 5,045,200, which gives the
    // closing pause.
    now_ = 5'047'200;  // two seconds after the last key
    ASSERT_TRUE(ClickId(kRecord));
    EXPECT_FALSE(page_->IsRecording());
    EXPECT_FALSE(capture_->IsActive());
    EXPECT_EQ(Title(kRecord), Text(text::kStartRecording));
    EXPECT_TRUE(Control(kMacroList)->IsEnabled());
    EXPECT_TRUE(Control(kIdTabs)->IsEnabled());
    EXPECT_FALSE(Control(kDelayTime)->IsEnabled()) << "the fixed-pause field follows its radio";

    EXPECT_EQ(Pauses(), (std::vector<int>{50, 31000, 50, 2000}));
    EXPECT_EQ(Events()->GetRecordItems().front().desc, "↓  A") << "no pause before the first key";
    const std::vector<MacroEventRecord> stored = StoredEvents(macro);
    // Eight items: the two presses, the two releases and the four pauses above.
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(Shape(stored), Shape(Events()->GetRecordItems()));
    EXPECT_EQ(stored.back().desc, "2000 ms");
}

TEST_F(MacroRecordingTest, VariantBHasNoClosingPauseAndAFixedPauseBeforeEveryKey) {
    variant_ = Variant::B;
    OpenMacroPage();
    NewMacro();
    ASSERT_TRUE(ClickId(kRecord));
    Tap(65, "A", 5'000'100);
    now_ = 5'003'000;
    ASSERT_TRUE(ClickId(kRecord));
    // Only the press-to-release pause of 50, though 2850 ms pass between A's release and the stop
    // click.
    EXPECT_EQ(Pauses(), (std::vector<int>{50}));

    ASSERT_TRUE(ClickId(kClearEvents));
    ASSERT_TRUE(ClickId(kDelayFixed));
    auto* delay = window_->GetControlAs<DUI::MEdit>(kDelayTime);
    delay->SetTitle("30");
    // The edit-done notice is sent as a finished edit would send it, so the typed 30 counts as the
    // fixed pause.
    window_->OnMessage(kDelayTime, DUI::kNotifyEditDone, 0);
    ASSERT_TRUE(ClickId(kRecord));
    Tap(65, "A", 5'010'000);
    now_ = 5'020'000;
    ASSERT_TRUE(ClickId(kRecord));
    // Worked: one 30 ms pause before the press and one before the release; the measured 50 and
    // 10,000 ms are not used, and nothing follows the last key.
    EXPECT_EQ(Pauses(), (std::vector<int>{30, 30}));
    EXPECT_EQ(Events()->GetRecordItems().front().type, 1);
    EXPECT_EQ(Events()->GetRecordItems().back().type, 3);
}

TEST_F(MacroRecordingTest, NoPauseRuleRecordsKeysOnly) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(ClickId(kDelayNone));
    ASSERT_TRUE(ClickId(kRecord));
    Tap(65, "A", 5'000'100);
    Tap(66, "B", 5'009'000);
    now_ = 5'020'000;
    ASSERT_TRUE(ClickId(kRecord));
    EXPECT_TRUE(Pauses().empty());
    // Four items: the press and release of A and of B, with no pause between or after them.
    EXPECT_EQ(StoredEvents(macro).size(), 4u);
}

TEST_F(MacroRecordingTest, RecordingStopsAtThirtyEventsAndSaysSo) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(ClickId(kRecord));
    std::string seen, caption;
    AnswerNextBox(&seen, &caption);
    int delivered = 0;
    // Presses on even counts and releases on odd ones, 20 ms apart; the bound of 40 only keeps the
    // loop finite if recording never stops.
    while (page_->IsRecording() && delivered < 40) {
        now_ += 20;
        capture_->Deliver(65 + delivered % 26, "K", delivered % 2 == 0);
        ++delivered;
    }
    // Thirty deliveries, so the thirtieth event itself ended the recording.
    EXPECT_EQ(delivered, 30);
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, Text(text::kEventLimitReached));
    EXPECT_EQ(caption, Text(text::kMacroEventsHeading));
    EXPECT_EQ(Events()->GetEventCount(), 30);
    EXPECT_EQ(Events()->GetRecordItems().back().type, 3) << "the key that reached the limit is in the list";
    EXPECT_TRUE(Control(kMacroList)->IsEnabled());
    // The store holds the whole list as shown, so it is compared with the item count rather than
    // with the 30 counted events.
    EXPECT_EQ(StoredEvents(macro).size(), static_cast<std::size_t>(Events()->GetItemCount()));
    EXPECT_FALSE(capture_->Deliver(90, "Z", true)) << "the capture ended";
}

TEST_F(MacroRecordingTest, RecordingNeedsAMacroAndACaptureThatIsNotGlobalIsAnnounced) {
    OpenMacroPage(/*global_capture=*/false);
    std::string seen;
    AnswerNextBox(&seen);
    ASSERT_TRUE(ClickId(kRecord));
    // Without a macro the notice is the only result, and it is awaited because it may show after
    // the click returns.
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, Text(text::kSelectMacroFirst));
    EXPECT_FALSE(page_->IsRecording());

    NewMacro();
    seen.clear();
    AnswerNextBox(&seen);
    ASSERT_TRUE(ClickId(kRecord));
    EXPECT_EQ(seen, Text(text::kCaptureNotGlobal)) << "said before the recording starts";
    EXPECT_TRUE(page_->IsRecording());
    // The worker's stop (the receiver lost its mouse) ends it too.
    window_->StopMacroRecording();
    ASSERT_TRUE(WaitUntil([this] { return !page_->IsRecording(); }));
    EXPECT_TRUE(Control(kMacroList)->IsEnabled());
}

TEST_F(MacroRecordingTest, ARecordedMacroAssignedToAButtonReachesTheMouseSlotExactly) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(ClickId(kRecord));
    Tap(65, "A", 5'000'100);
    Tap(162, "Ctrl", 5'000'400);
    now_ = 5'001'000;
    ASSERT_TRUE(ClickId(kRecord));
    const std::vector<MacroEventRecord> events = StoredEvents(macro);
    // Worked: pauses of 50 (A down to up), 250 (A up at 5,000,150 to Ctrl down at 5,000,400), 50,
    // and 550 up to the stop at 5,001,000, plus the four key events, make eight.
    ASSERT_EQ(events.size(), 8u);

    // What the key page's macro selector does once the macro fits.
    const std::vector<std::uint8_t> expected = AssignToButtonFour(macro, events);
    ASSERT_EQ(expected.size(), 4u * 4u);
    EXPECT_TRUE(WaitButtonFourHolds(expected));
}

}  // namespace
}  // namespace tarnwick::ui::testing

// The recorder on a fake clock: pauses by delay rule, the 31000 ms cap, the 30-event limit and
// the closing pause.
#include "features/macros/macro_recorder.h"

#include <gtest/gtest.h>

#include "features/macros/macro_settings.h"

namespace tarnwick::macros {
namespace {

// A keyboard press or release with the given code and display name.
keys::RawKeyEvent Key(int code, const char* name, bool press) {
    return keys::RawKeyEvent{keys::kRawKindKeyboard, press ? keys::kRawActionPress : keys::kRawActionRelease,
                             code, name};
}

// Drives one MacroRecorder at a time against a clock that returns now_, and collects every item it
// emits in list_.
class RecorderTest : public ::testing::Test {
  protected:
    MacroRecorder& Make(Variant variant) {
        // The lambda reads now_ on each call, so setting now_ before a call sets the time the
        // recorder sees.
        recorder_ = std::make_unique<MacroRecorder>(variant, [this] { return now_; });
        return *recorder_;
    }
    // Feeds a key at `at` ms and appends what the recorder returns.
    MacroRecorder::Step Feed(const keys::RawKeyEvent& key, std::int64_t at) {
        now_ = at;
        // The recorder is given the number of key events already in list_. Pauses are not counted
        // in it, as the limit test shows.
        MacroRecorder::Step step = recorder_->OnKey(key, EventCount(list_));
        list_.insert(list_.end(), step.added.begin(), step.added.end());
        return step;
    }
    void StopAt(std::int64_t at) {
        now_ = at;
        const std::vector<EventItem> closing = recorder_->Stop(EventCount(list_));
        list_.insert(list_.end(), closing.begin(), closing.end());
    }
    std::vector<int> Pauses() const {
        std::vector<int> pauses;
        for (const EventItem& item : list_)
            if (IsPause(item)) pauses.push_back(item.value);
        return pauses;
    }

    // The start time. Item stamps begin here and rise by one per item, not by elapsed
    // milliseconds.
    std::int64_t now_ = 1'000'000;
    std::unique_ptr<MacroRecorder> recorder_;
    std::vector<EventItem> list_;
};

// Press at +100, release 80 ms later, B 45 s later. The first key gets no pause, the 80 ms gap
// becomes an '80 ms' item of type 1, and 45000 ms is capped to 31000.
TEST_F(RecorderTest, RecordedRuleMeasuresGapsAndCapsThemAndTheFirstKeyHasNone) {
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayRecorded, 0);
    Feed(Key(65, "A", true), 1'000'100);
    Feed(Key(65, "A", false), 1'000'180);
    Feed(Key(66, "B", true), 1'045'180);  // 45 s later
    ASSERT_EQ(list_.size(), 5u);
    EXPECT_EQ(list_[0], (EventItem{"↓  A", 2, 65, 1'000'000}));
    EXPECT_EQ(list_[1], (EventItem{"80 ms", 1, 80, 1'000'001}));
    EXPECT_EQ(list_[2].desc, "↑  A");
    EXPECT_EQ(list_[3], (EventItem{"31000 ms", 1, 31000, 1'000'003}));
    EXPECT_EQ(list_[4].type, 2);
}

TEST_F(RecorderTest, FixedRuleFirstKeyWithoutPauseInAAndWithItInB) {
    // With a fixed 25 ms rule both variants end with two pauses, placed differently: A puts one
    // between the keys and one after the last, B one before each key and none at the end.
    for (Variant variant : {Variant::A, Variant::B}) {
        list_.clear();
        MacroRecorder& recorder = Make(variant);
        recorder.Start(kDelayFixed, 25);
        Feed(Key(65, "A", true), 1'000'100);
        Feed(Key(65, "A", false), 1'000'900);
        StopAt(1'002'000);
        if (variant == Variant::A)
            EXPECT_EQ(Pauses(), (std::vector<int>{25, 25})) << "one between, one closing";
        else
            EXPECT_EQ(Pauses(), (std::vector<int>{25, 25})) << "one before each key, none closing";
        EXPECT_EQ(IsPause(list_.front()), variant == Variant::B);
        EXPECT_EQ(IsPause(list_.back()), variant == Variant::A);
    }
}

TEST_F(RecorderTest, NoneRuleRecordsNoPauses) {
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayNone, 0);
    // Six alternating presses and releases 5 s apart; under kDelayNone neither the gaps nor the
    // stop add a pause.
    for (int i = 0; i < 6; ++i) Feed(Key(65, "A", i % 2 == 0), 1'000'000 + 5000 * i);
    StopAt(1'100'000);
    EXPECT_EQ(list_.size(), 6u);
    EXPECT_TRUE(Pauses().empty());
}

TEST_F(RecorderTest, ClosingPauseIsTheTimeSinceTheLastKeyInVariantAOnly) {
    for (Variant variant : {Variant::A, Variant::B}) {
        list_.clear();
        MacroRecorder& recorder = Make(variant);
        recorder.Start(kDelayRecorded, 0);
        Feed(Key(65, "A", true), 1'000'000);
        Feed(Key(65, "A", false), 1'000'050);
        // Stopping 2000 ms after the release at 1'000'050 makes A append a 2000 ms closing pause
        // and B append nothing; both end the recording.
        StopAt(1'002'050);
        if (variant == Variant::A) {
            ASSERT_TRUE(IsPause(list_.back()));
            EXPECT_EQ(list_.back().value, 2000);
        } else {
            EXPECT_FALSE(IsPause(list_.back()));
        }
        EXPECT_FALSE(recorder.IsRecording());
    }
}

TEST_F(RecorderTest, StopsAtThirtyEventsWithTheLastKeyInTheList) {
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayRecorded, 0);
    int steps = 0;
    bool limit = false;
    while (!limit && steps < 100) {
        // Keys 10 ms apart, alternating press and release. The 30th key sets limit_reached, ends
        // the recording and is itself kept, while the pauses between keys do not count toward the
        // limit.
        limit = Feed(Key(65 + steps % 26, "K", steps % 2 == 0), 1'000'000 + 10 * steps).limit_reached;
        ++steps;
    }
    EXPECT_EQ(steps, kRecordEventLimit);
    EXPECT_EQ(EventCount(list_), kRecordEventLimit);
    EXPECT_FALSE(IsPause(list_.back())) << "the key that reached the limit is in the list";
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(Feed(Key(90, "Z", true), 1'010'000).added.empty()) << "nothing after the limit";
}

TEST_F(RecorderTest, ListAlreadyAtTheLimitStopsAtThePauseWithoutTheKey) {
    // list_ starts full with kRecordEventLimit key events. The next key yields only its preceding
    // pause, with limit_reached set and the key left out.
    for (int i = 0; i < kRecordEventLimit; ++i) list_.push_back(EventItem{"↓  A", 2, 65, i});
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayFixed, 10);
    const MacroRecorder::Step step = Feed(Key(66, "B", true), 1'000'010);
    EXPECT_TRUE(step.limit_reached);
    ASSERT_EQ(step.added.size(), 1u);
    EXPECT_TRUE(IsPause(step.added[0]));
}

TEST_F(RecorderTest, OtherDevicesAreIgnored) {
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayRecorded, 0);
    keys::RawKeyEvent other = Key(65, "A", true);
    // Only keyboard kinds are recorded; another HID kind yields no items.
    other.kind = keys::kRawKindOtherHid;
    EXPECT_TRUE(Feed(other, 1'000'100).added.empty());
}

// A recording stopped by a key leaves exactly what a stop by click at the same moment leaves: the
// stopping key's press, its pause and its effect on the closing pause are taken back.
TEST_F(RecorderTest, AStoppingKeyTakenBackLeavesWhatAClickStopLeaves) {
    constexpr int kEnter = 0x0D;
    const struct {
        Variant variant;
        int rule;
    } cases[] = {
        {Variant::A, kDelayRecorded}, {Variant::A, kDelayFixed}, {Variant::A, kDelayNone},
        {Variant::B, kDelayRecorded}, {Variant::B, kDelayFixed},
    };
    // Each rule is recorded twice from the same start. One run is stopped by a click at 1'003'000.
    // The other is stopped by an Enter press at that moment, which WithdrawLastPress takes back
    // and which is cut from list_. The two lists must match, stamps and closing pause included.
    // With the recorded rule in A, that closing pause is 1'003'000 − 1'000'180 = 2820 ms.
    for (const auto& c : cases) {
        auto record = [&](bool stop_by_key) {
            list_.clear();
            now_ = 1'000'000;  // stamps count on from the start
            MacroRecorder& recorder = Make(c.variant);
            recorder.Start(c.rule, 40);
            Feed(Key(65, "A", true), 1'000'100);
            Feed(Key(65, "A", false), 1'000'180);
            if (stop_by_key) {
                Feed(Key(kEnter, "Enter", true), 1'003'000);
                const int withdrawn = recorder.WithdrawLastPress(kEnter);
                EXPECT_GT(withdrawn, 0);
                // WithdrawLastPress returns how many trailing items it took back, so the same
                // number is removed from the copy kept here.
                list_.resize(list_.size() - static_cast<std::size_t>(withdrawn));
            }
            StopAt(1'003'000);
            return list_;
        };
        const std::vector<EventItem> by_click = record(false);
        const std::vector<EventItem> by_key = record(true);
        EXPECT_EQ(by_key, by_click) << "variant " << static_cast<int>(c.variant) << ", rule " << c.rule;
        for (const EventItem& item : by_key) EXPECT_NE(item.value, kEnter);
    }
}

TEST_F(RecorderTest, OnlyALastUnreleasedPressOfTheKeyIsTakenBack) {
    constexpr int kSpace = 0x20;
    MacroRecorder& recorder = Make(Variant::A);
    recorder.Start(kDelayRecorded, 0);
    // A press is taken back only while it is the last item and still unreleased. The count 2 is
    // the press plus the measured pause before it, and nothing is taken back twice or after Stop.
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 0) << "nothing recorded yet";
    Feed(Key(kSpace, "Space", true), 1'000'100);
    Feed(Key(kSpace, "Space", false), 1'000'150);
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 0) << "the last key is a release";
    Feed(Key(66, "B", true), 1'000'400);
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 0) << "the last press is another key";
    Feed(Key(kSpace, "Space", true), 1'000'900);
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 2) << "the press and the pause before it";
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 0) << "taken back once";
    recorder.Stop(EventCount(list_));
    EXPECT_EQ(recorder.WithdrawLastPress(kSpace), 0) << "not after the recording ended";
}

TEST_F(RecorderTest, TheReleaseOfTheKeyHeldAtTheStartIsNotRecorded) {
    constexpr int kEnter = 0x0D;
    MacroRecorder& recorder = Make(Variant::A);
    // The third Start argument names a key held when recording began. Its first release is
    // swallowed and leaves the next key first, with no pause before it.
    recorder.Start(kDelayRecorded, 0, kEnter);
    EXPECT_TRUE(Feed(Key(kEnter, "Enter", false), 1'000'050).added.empty());
    Feed(Key(65, "A", true), 1'000'400);
    EXPECT_EQ(list_.front().desc, "↓  A") << "no pause either: the release never counted as a key";
    // Once let go, Enter is a key like any other.
    Feed(Key(kEnter, "Enter", true), 1'000'500);
    Feed(Key(kEnter, "Enter", false), 1'000'550);
    EXPECT_EQ(EventCount(list_), 3);
    EXPECT_EQ(list_.back().desc, "↑  Enter");

    // Pressed again before its release came, the key is recorded as typed.
    list_.clear();
    // Restarting with Enter held, a fresh press of Enter comes before any release, so both its
    // press and release are kept.
    recorder.Start(kDelayNone, 0, kEnter);
    Feed(Key(kEnter, "Enter", true), 1'001'000);
    Feed(Key(kEnter, "Enter", false), 1'001'050);
    EXPECT_EQ(EventCount(list_), 2);
    // Started without a held key, a lone release is kept as before.
    list_.clear();
    // Without a held key, a release of Enter is an ordinary event.
    recorder.Start(kDelayNone, 0);
    Feed(Key(kEnter, "Enter", false), 1'002'000);
    EXPECT_EQ(EventCount(list_), 1);
}

}  // namespace
}  // namespace tarnwick::macros

/*
 * Turns captured keyboard events into a macro's event list, one key at a time, adding pause items
 * between them according to the delay rule chosen at Start. Start resets the pause clock and seeds
 * the item stamps. OnKey returns the items to append for each key and stops itself at the event
 * limit. WithdrawLastPress can take back the press that ended the recording, and Stop returns any
 * closing pause, so the calls must come in that order.
 */
#include "features/macros/macro_recorder.h"

#include <algorithm>
#include <chrono>

#include "features/macros/macro_settings.h"

namespace tarnwick::macros {

// Pauses are left out, so a list of press, pause, release counts 2.
int EventCount(const std::vector<EventItem>& items) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), IsInputEvent));
}

MacroRecorder::MacroRecorder(Variant variant, Clock clock) : variant_(variant), clock_(std::move(clock)) {}

MacroRecorder::Clock MacroRecorder::SteadyClock() {
    return [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
}

void MacroRecorder::Start(int delay_rule, int fixed_pause_ms, int held_key) {
    held_key_ = held_key;
    rule_ = delay_rule;
    // Any other rule keeps no fixed pause, so neither FixedPauseDue nor Stop adds one for it.
    fixed_pause_ = rule_ == kDelayFixed ? fixed_pause_ms : 0;
    last_key_.reset();
    last_step_.reset();
    // Stamps start from the clock's low 32 bits and rise by one for each item added.
    stamp_ = static_cast<std::uint32_t>(clock_());
    recording_ = true;
}

int MacroRecorder::NextStamp() {
    return static_cast<int>(stamp_++);
}

EventItem MacroRecorder::NextPause(std::int64_t ms) {
    return PauseItem(static_cast<int>(ms), NextStamp());
}

bool MacroRecorder::FixedPauseDue(int event_count) const {
    // Variant A has no pause before the first key: with event_count 0 it returns false.
    if (rule_ != kDelayFixed || fixed_pause_ <= 0) return false;
    // Variant B puts the pause before every key, the first one included.
    return variant_ == Variant::B || event_count > 0;
}

MacroRecorder::Step MacroRecorder::OnKey(const keys::RawKeyEvent& event, int event_count) {
    Step step;
    if (!recording_ || event.kind != keys::kRawKindKeyboard) return step;
    const bool press = event.action == keys::kRawActionPress;
    // Only the first event with the held code is checked; a press of it clears held_key_ and is
    // recorded like any other key.
    if (held_key_ != 0 && event.code == held_key_) {
        held_key_ = 0;
        if (!press) return step;  // the starting key let go: its press came before the recording
    }
    // Captured before last_key_ and stamp_ change, so WithdrawLastPress can restore them.
    LastStep taken{event.code, press, 0, last_key_, stamp_};
    const std::int64_t now = clock_();
    std::optional<std::int64_t> pause;
    if (rule_ == kDelayRecorded) {
        // Keys at 1000 and 1250 ms give a 250 ms pause, and a 40 s gap is cut to 31000 ms; the
        // first key gets none.
        if (last_key_) pause = std::min(now - *last_key_, kMaxRecordedPauseMs);
        last_key_ = now;
    } else if (FixedPauseDue(event_count)) {
        pause = fixed_pause_;
    }
    if (pause && *pause > 0) {
        step.added.push_back(NextPause(*pause));
        // With the list already at 30 events only the pause is returned, and the key itself is
        // dropped.
        if (event_count >= kRecordEventLimit) {
            step.limit_reached = true;
            recording_ = false;
            stopping_ = true;
            return step;
        }
    }
    step.added.push_back(EventItem{press ? PressText(event.name) : ReleaseText(event.name),
                                   press ? macroevent::kKeyPress : macroevent::kKeyRelease, event.code,
                                   NextStamp()});
    taken.added = static_cast<int>(step.added.size());
    last_step_ = taken;
    // Example: event_count 29 plus this key makes 30, so the recording stops after this key is
    // appended.
    if (event_count + 1 >= kRecordEventLimit) {
        step.limit_reached = true;
        recording_ = false;
        stopping_ = true;
    }
    return step;
}

int MacroRecorder::WithdrawLastPress(int code) {
    // After the limit stopped the recording this gives 0; a second call also gives 0 because
    // last_step_ is cleared.
    if (!recording_ || !last_step_ || !last_step_->press || last_step_->code != code) return 0;
    // 1 or 2: the key item, plus the pause before it when one was added.
    const int added = last_step_->added;
    last_key_ = last_step_->last_key_before;
    stamp_ = last_step_->stamp_before;
    last_step_.reset();
    return added;
}

std::vector<EventItem> MacroRecorder::Stop(int event_count) {
    std::vector<EventItem> closing;
    if (!recording_ && !stopping_) return closing;
    recording_ = false;
    stopping_ = false;
    // Variant B ends without a closing pause.
    if (variant_ == Variant::B) return closing;
    // The closing pause runs from the last key to now and is capped like the others; a fixed pause
    // closes only a list that already has events.
    if (rule_ == kDelayRecorded && last_key_) {
        const std::int64_t pause = std::min(clock_() - *last_key_, kMaxRecordedPauseMs);
        if (pause > 0) closing.push_back(NextPause(pause));
    } else if (rule_ == kDelayFixed && fixed_pause_ > 0 && event_count > 0) {
        closing.push_back(NextPause(fixed_pause_));
    }
    return closing;
}

}  // namespace tarnwick::macros

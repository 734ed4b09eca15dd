// MacroRecorder: the rules of recording keys into a macro's event list, without the window. The
// page starts it with the macro's delay rule, hands it every captured key and the list's event
// count, appends what it returns, and stops when it says the limit was reached.
//
// What counts towards the limit of 30 is the list's event count: key and mouse-button presses and
// releases, the items that become entries in the mouse. Pauses fold into the entry before them and
// do not count.
//
// Thread rules: one thread (the window thread); the clock is called on it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/variant.h"
#include "features/keys/raw_key_event.h"
#include "features/macros/macro_event_item.h"

namespace tarnwick::macros {

inline constexpr int kRecordEventLimit = 30;
inline constexpr std::int64_t kMaxRecordedPauseMs = 31000;

// The list's event count: the items that are presses or releases.
int EventCount(const std::vector<EventItem>& items);

class MacroRecorder {
  public:
    using Clock = std::function<std::int64_t()>;  // milliseconds of a steady tick count

    MacroRecorder(Variant variant, Clock clock);
    // A steady clock in milliseconds.
    static Clock SteadyClock();

    // Starts with delay rule 0, 1 or 2; `fixed_pause_ms` is the pause of rule 2. `held_key` is the
    // code of a key that is down as the recording starts (the Enter or Space that started it), or
    // 0: its release, coming before any press of it, is no part of the recording.
    void Start(int delay_rule, int fixed_pause_ms, int held_key = 0);
    bool IsRecording() const { return recording_; }
    // The limit ended the recording and Stop has not run yet.
    bool IsStopping() const { return stopping_; }

    struct Step {
        std::vector<EventItem> added;  // to append, in order
        bool limit_reached = false;    // the recording must stop now (it has been)
    };
    // A captured key; `event_count` is the list's count before it. Anything but a keyboard
    // event is ignored. At the limit the recorder stops itself; the caller then runs Stop.
    Step OnKey(const keys::RawKeyEvent& event, int event_count);
    // Ends the recording; returns the closing pause to append (variant A), if any.
    std::vector<EventItem> Stop(int event_count);
    // The key that stops a recording from the keyboard is captured as it goes down, and its
    // release comes after the capture ended. When the last key handed in was a press of `code`,
    // takes it back as if it had never come (the pause clock and stamps included) and returns
    // how many items the caller must remove from the list's end; otherwise 0. Call before Stop.
    int WithdrawLastPress(int code);

  private:
    EventItem NextPause(std::int64_t ms);
    int NextStamp();
    bool FixedPauseDue(int event_count) const;

    Variant variant_;
    Clock clock_;
    bool recording_ = false;
    bool stopping_ = false;  // the limit was reached; Stop still adds the closing pause
    int rule_ = 1;
    int fixed_pause_ = 0;
    std::optional<std::int64_t> last_key_;
    std::uint32_t stamp_ = 0;
    int held_key_ = 0;

    // The last key handed in and what the recorder was before it, so it can be taken back.
    struct LastStep {
        int code = 0;
        bool press = false;
        int added = 0;
        std::optional<std::int64_t> last_key_before;
        std::uint32_t stamp_before = 0;
    };
    std::optional<LastStep> last_step_;
};

}  // namespace tarnwick::macros

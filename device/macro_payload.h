// The device form of a stored macro: BuildMacroPayload turns the macro's events into the
// four-byte entries the mouse plays. Pure functions; usable from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/variant.h"
#include "device/macro_event_entry.h"
#include "store/macro_record.h"

namespace tarnwick {

// Stored macro event types (MacroEventRecord::type).
namespace macroevent {
inline constexpr int kDelay = 1;
inline constexpr int kKeyPress = 2;
inline constexpr int kKeyRelease = 3;
inline constexpr int kMousePress = 4;
inline constexpr int kMouseRelease = 5;
}  // namespace macroevent

// The longest pause one entry can carry; longer pause sums are sent as this.
inline constexpr std::int64_t kMaxEntryPauseMs = 0xFFFF;

// Entries of `events` (already in record_index order). Pauses are folded into the entry
// before them; pauses ahead of the first entry go to the first entry. Variant A also gives
// the pauses after the last press or release to the last entry; variant B sends them not.
std::vector<MacroEventEntry> BuildMacroPayload(std::span<const MacroEventRecord> events, Variant variant);

// The modifier bit of a Windows virtual-key code of a left or right Ctrl, Shift, Alt or the
// left Windows key; 0 for every other key.
std::uint8_t ModifierBitOfVirtualKey(int virtual_key);

}  // namespace tarnwick

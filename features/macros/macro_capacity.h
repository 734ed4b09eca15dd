// Whether a macro fits the mouse: one button's macro holds at most 101 entries of the device
// form. A macro that does not fit is refused before its button assignment is stored or sent,
// so a button never points at a slot the macro did not reach. Any thread (the store locks).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/variant.h"
#include "device/command_codes.h"
#include "device/macro_event_entry.h"
#include "store/config_store.h"
#include "store/macro_record.h"

namespace tarnwick::macros {

// Entries of one button's macro the mouse can address: the button index and four bytes per
// entry fill at most the fifteen packets of the macro command (101 entries).
inline constexpr int kMouseMacroEntries =
    static_cast<int>((kMaxMacroPackets * frame::kMaxPayload - 1) / kMacroEntryBytes);

struct MacroFit {
    bool fits = true;
    int needed = 0;  // entries of the macro's device form
    int capacity = kMouseMacroEntries;
    bool operator==(const MacroFit&) const = default;
};

// The fit of events already in record_index order.
MacroFit MacroFitOfEvents(std::span<const MacroEventRecord> events, Variant variant);
// The fit of stored macro `macro_id` (a missing macro has no events and fits).
MacroFit MacroFitOf(ConfigStore& store, std::int32_t macro_id, Variant variant);

// Language texts by number.
using TextLookup = std::function<std::string(int number)>;
// The refusal shown to the user: the refusal text, then what the mouse holds and what the macro
// needs, each on a line of its own ("%s\n%s: %d\n%s: %d").
std::string MacroTooLongMessage(const TextLookup& texts, const MacroFit& fit);
// The count the macro page shows while editing ("%s: %d / %d", needed first).
std::string MacroEntryCountText(const TextLookup& texts, const MacroFit& fit);

}  // namespace tarnwick::macros

// One item of a macro's event list as the page shows and edits it (desc, type, value, stamp),
// the texts items carry and the mouse buttons the editor offers. Pure values and functions; any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/macro_payload.h"
#include "store/macro_record.h"

namespace tarnwick::macros {

struct EventItem {
    std::string desc;
    int type = 0;
    int value = 0;
    int stamp = 0;
    bool operator==(const EventItem&) const = default;
};

// The two characters and space that lead a press or release text ("↓  A", "↑  A").
inline constexpr std::string_view kPressPrefix = "↓  ";
inline constexpr std::string_view kReleasePrefix = "↑  ";
inline constexpr std::size_t kArrowPrefixChars = 3;

// "%d ms" of the pause.
std::string PauseText(int ms);
// "↓  name" / "↑  name".
std::string PressText(std::string_view name);
std::string ReleaseText(std::string_view name);
// The key or button name of a press or release text (the text after its 3-character prefix).
std::string NameOfText(std::string_view desc);

EventItem PauseItem(int ms, int stamp);
bool IsPause(const EventItem& item);
// Press and release items of keys and mouse buttons: what the mouse stores as entries.
bool IsInputEvent(const EventItem& item);

// A mouse button of the event editor's box: the box item's data, the name and the button bit.
struct MouseButtonChoice {
    int data;
    const char* name;
    int bit;
    int text;  // language text of the box item
};
const std::vector<MouseButtonChoice>& MouseButtonChoices();
const MouseButtonChoice* MouseButtonOfData(int data);

// Store rows of the list, in display order, for `macro_id` (record_index = position).
std::vector<MacroEventRecord> EventRecords(std::int32_t macro_id, const std::vector<EventItem>& items);
// List items of stored rows (already in record_index order).
std::vector<EventItem> ItemsOfRecords(const std::vector<MacroEventRecord>& records);

}  // namespace tarnwick::macros

/*
 * Builds and reads the texts that event items carry, sorts items by type, maps the editor box's
 * data to mouse-button names and bits, and converts between list items and store rows. On the way
 * to the store the list position becomes record_index and the stamp travels in delay_time;
 * ItemsOfRecords reads both back unchanged.
 */
#include "features/macros/macro_event_item.h"

#include "app/text_ids.h"
#include "base/utf8_text.h"

namespace tarnwick::macros {

std::string PauseText(int ms) {
    return std::to_string(ms) + " ms";
}

std::string PressText(std::string_view name) {
    return std::string(kPressPrefix) + std::string(name);
}

std::string ReleaseText(std::string_view name) {
    return std::string(kReleasePrefix) + std::string(name);
}

std::string NameOfText(std::string_view desc) {
    // The prefix is skipped by character count, 3, and not by byte count: the arrow takes several
    // bytes in UTF-8, while each space takes one.
    return SkipChars(desc, kArrowPrefixChars);
}

EventItem PauseItem(int ms, int stamp) {
    return EventItem{PauseText(ms), macroevent::kDelay, ms, stamp};
}

bool IsPause(const EventItem& item) {
    return item.type == macroevent::kDelay;
}

bool IsInputEvent(const EventItem& item) {
    // Any type code that lies numerically between kKeyPress and kMouseRelease counts, so this test
    // depends on how the macroevent codes are ordered.
    return item.type >= macroevent::kKeyPress && item.type <= macroevent::kMouseRelease;
}

// The table is built once, on first call. For example, Forward has data 5 and bit 16, and Backward
// has data 6 and bit 8.
const std::vector<MouseButtonChoice>& MouseButtonChoices() {
    // The box lists left, right, middle, forward, back; its item data are not the bits.
    static const std::vector<MouseButtonChoice> choices = {
        {1, "LB", 1, text::kLeftClick},     {3, "RB", 2, text::kRightClick}, {2, "MB", 4, text::kMiddleClick},
        {5, "Forward", 16, text::kForward}, {6, "Backward", 8, text::kBack},
    };
    return choices;
}

const MouseButtonChoice* MouseButtonOfData(int data) {
    for (const MouseButtonChoice& choice : MouseButtonChoices())
        if (choice.data == data) return &choice;
    // Data that is not in the table, such as 4, gives null. A pointer that is returned points into
    // the static table.
    return nullptr;
}

std::vector<MacroEventRecord> EventRecords(std::int32_t macro_id, const std::vector<EventItem>& items) {
    std::vector<MacroEventRecord> records;
    records.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        MacroEventRecord record;
        record.macro_id = macro_id;
        record.type = items[i].type;
        record.value = items[i].value;
        record.desc = items[i].desc;
        // Rows are numbered 0 to n-1 by position on every conversion, whatever indexes they were
        // loaded with.
        record.record_index = static_cast<std::int32_t>(i);
        record.delay_time = items[i].stamp;
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<EventItem> ItemsOfRecords(const std::vector<MacroEventRecord>& records) {
    std::vector<EventItem> items;
    items.reserve(records.size());
    for (const MacroEventRecord& record : records)
        items.push_back(EventItem{record.desc, record.type, record.value, record.delay_time});
    return items;
}

}  // namespace tarnwick::macros

// The macro page's delay and play settings: the ranges of their fields, the clamp applied when a
// field is committed, and the record the radios and fields give. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "store/macro_record.h"

namespace tarnwick::macros {

// delay_type (MacroDelayType): how recording fills the pauses between events.
inline constexpr int kDelayNone = 0;
inline constexpr int kDelayRecorded = 1;
inline constexpr int kDelayFixed = 2;
// play_type: 0 plays play_times times; 1 and 2 are the mouse's two other play modes.
inline constexpr int kPlayCount = 0;
inline constexpr int kPlayMode1 = 1;
inline constexpr int kPlayMode2 = 2;

inline constexpr int kMinDelayTime = 1;
inline constexpr int kMaxDelayTime = 10000;
inline constexpr int kMinPlayTimes = 1;
inline constexpr int kMaxPlayTimes = 999;
inline constexpr int kMaxPlayTimesLargeType = 255;
inline constexpr int kLargeDeviceTypeAbove = 200;
// What an empty field is set to before the settings are saved.
inline constexpr char kDefaultDelayText[] = "10";
inline constexpr char kDefaultPlayTimesText[] = "1";
inline constexpr int kDelayFieldDigits = 5;
inline constexpr int kPlayTimesFieldDigits = 3;

int MaxPlayTimes(int device_type);

// A committed field: the value to use and whether the field must show it instead of its text.
struct ClampedField {
    int value = 0;
    bool rewrite = false;
    bool operator==(const ClampedField&) const = default;
};
// Reads the leading decimal number (none: 0) and limits it to [low, high].
ClampedField ClampField(std::string_view text, int low, int high);
ClampedField ClampDelayTime(std::string_view text);
ClampedField ClampPlayTimes(std::string_view text, int device_type);
// A pause length typed into the event editor (the delay range).
ClampedField ClampPause(std::string_view text);

// What the page's controls say, as the save reads them.
struct PageSettings {
    int delay_type = kDelayRecorded;
    std::string delay_text;  // field 178
    int play_type = kPlayCount;
    std::string play_text;  // field 184
};
// The record to store: `stored` keeps its id and name; the fields follow the page. Numbers are
// clamped as a commit would, so the store never holds a value the fields cannot show.
MacroRecord SettingsRecord(const MacroRecord& stored, const PageSettings& page, int device_type);

}  // namespace tarnwick::macros

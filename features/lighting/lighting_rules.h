// The lighting page's rules without a window: which control groups a mode shows and how tall the
// settings background is, the brightness and speed labels, the R/G/B fields and the colour they
// compose, and where a chosen colour goes in a mode's row. The page and the command-line tool
// both use them. Pure functions and constants; no thread rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/light_record.h"

namespace tarnwick::lighting {

// Feature bits of a mode (LightRecord::config_func): the groups the page shows.
inline constexpr std::int32_t kFeatureBrightness = 0x01;
inline constexpr std::int32_t kFeatureSpeed = 0x02;
inline constexpr std::int32_t kFeatureColourPicker = 0x10;
inline constexpr std::int32_t kFeatureColourSlots = 0x800;

// Brightness and speed run 0..4 (the sliders' range).
inline constexpr int kMaxLevel = 4;
inline constexpr int kDefaultBrightness = 4;
inline constexpr int kDefaultSpeed = 2;

// The settings background: 500 wide, and as tall as the groups it holds (times the window's
// vertical scale, truncated to whole pixels).
inline constexpr int kBackgroundWidth = 500;
inline constexpr int kBackgroundHeightPicker = 658;
inline constexpr int kBackgroundHeightBrightness = 430;
inline constexpr int kBackgroundHeightBare = 170;

// The eight preset colours (COLORREF, red in the low byte); the seven slots start with the first
// seven of them.
inline constexpr int kPresetCount = 8;
inline constexpr std::array<std::uint32_t, kPresetCount> kPresetColours = {
    0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00, 0x06FF00, 0x00DEFF, 0x0048FF, 0xFFFFFF};
inline constexpr int kSlotCount = static_cast<int>(kLightColorCount);
using SlotColours = std::array<std::uint32_t, kLightColorCount>;
SlotColours InitialSlotColours();

struct GroupsShown {
    bool brightness = false;
    bool speed = false;
    bool slot_colours = false;
    bool picker = false;
    int background_width = 0;
    int background_height = 0;
    bool operator==(const GroupsShown&) const = default;
};
GroupsShown GroupsFor(std::int32_t config_func, double vertical_scale);

// "<heading>: 0%" for 0, 25%, 50%, 75% for 1..3 and "100%" for any other value.
std::string BrightnessLabel(std::string_view heading, int brightness);
// "<heading>: <speed>", the label a mode shows.
std::string SpeedLabel(std::string_view heading, int speed);
// The label while the speed slider is dragged, with a full-width colon.
std::string SpeedDragLabel(std::string_view heading, int speed);

// One R, G or B field: the number its text reads as (text that is not a number gives 0), clamped
// to 0..255, and the text to write back when it differs from what was typed (an empty field is
// left empty).
struct ColourField {
    int value = 0;
    std::optional<std::string> rewrite;
};
ColourField ReadColourField(std::string_view text);

std::uint32_t ComposeColour(int red, int green, int blue);
struct ColourParts {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ColourParts&) const = default;
};
ColourParts SplitColour(std::uint32_t colour);

// A colour chosen for the current mode's row: color_value1 takes it; a mode with the colour
// slots gives it to the first checked slot (none checked: no slot changes) and then takes all
// seven slot colours in order. `slot_colours` is updated in place.
LightRecord ApplyColour(LightRecord row, std::uint32_t colour, SlotColours& slot_colours,
                        std::optional<int> checked_slot);

}  // namespace tarnwick::lighting

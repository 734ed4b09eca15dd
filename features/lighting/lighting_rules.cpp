/*
 * Implements the lighting page's window-free rules. GroupsFor turns a mode's config_func bits into
 * the groups shown and a scaled background size, and the label functions format brightness and
 * speed. ReadColourField, ComposeColour and SplitColour convert between the R/G/B fields and a
 * colour with red in the low byte. ApplyColour writes a chosen colour into a row and into the slot
 * array, which the caller keeps between calls.
 */
#include "features/lighting/lighting_rules.h"

#include <algorithm>

#include "base/number_text.h"

namespace tarnwick::lighting {
namespace {

constexpr int kMaxColourPart = 255;
// Joined to the heading and the number with no spaces around it.
constexpr char kFullWidthColon[] = "\xEF\xBC\x9A";  // U+FF1A

}  // namespace

SlotColours InitialSlotColours() {
    SlotColours slot_colours{};
    // Copies as many presets as there are slots, starting at the first; copy_n needs
    // kLightColorCount to be no more than kPresetCount.
    std::copy_n(kPresetColours.begin(), slot_colours.size(), slot_colours.begin());
    return slot_colours;
}

GroupsShown GroupsFor(std::int32_t config_func, double vertical_scale) {
    GroupsShown shown;
    shown.brightness = (config_func & kFeatureBrightness) != 0;
    shown.speed = (config_func & kFeatureSpeed) != 0;
    shown.slot_colours = (config_func & kFeatureColourSlots) != 0;
    shown.picker = (config_func & kFeatureColourPicker) != 0;
    // The picker outranks brightness: config_func 0x11 gives 658, while speed or slots alone give
    // 170. At scale 1.5, 0x01 gives a 750 by 645 background.
    int height = kBackgroundHeightBare;
    if (shown.picker)
        height = kBackgroundHeightPicker;
    else if (shown.brightness)
        height = kBackgroundHeightBrightness;
    shown.background_width = static_cast<int>(kBackgroundWidth * vertical_scale);
    shown.background_height = static_cast<int>(height * vertical_scale);
    return shown;
}

std::string BrightnessLabel(std::string_view heading, int brightness) {
    const char* percent = "100%";
    // Any value outside 0..3, including 4 and negatives, shows 100%.
    switch (brightness) {
        case 0:
            percent = "0%";
            break;
        case 1:
            percent = "25%";
            break;
        case 2:
            percent = "50%";
            break;
        case 3:
            percent = "75%";
            break;
        default:
            break;
    }
    return std::string(heading) + ": " + percent;
}

std::string SpeedLabel(std::string_view heading, int speed) {
    return std::string(heading) + ": " + std::to_string(speed);
}

std::string SpeedDragLabel(std::string_view heading, int speed) {
    return std::string(heading) + kFullWidthColon + std::to_string(speed);
}

ColourField ReadColourField(std::string_view text) {
    ColourField field;
    // When the printed value differs from the typed text, the field is rewritten: a number clamped
    // from 300 to 255 makes the field read "255".
    field.value = std::clamp(ParseLeadingInt(text), 0, kMaxColourPart);
    const std::string shown = std::to_string(field.value);
    // An emptied field stays empty while the user types a new number; it counts as 0.
    if (!text.empty() && shown != text) field.rewrite = shown;
    return field;
}

// Each part is masked to its low byte, so 256 becomes 0 and callers clamp first; (255, 0, 16)
// gives 0x1000FF.
std::uint32_t ComposeColour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
           static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

ColourParts SplitColour(std::uint32_t colour) {
    return ColourParts{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                       static_cast<int>((colour >> 16) & 0xFF)};
}

LightRecord ApplyColour(LightRecord row, std::uint32_t colour, SlotColours& slot_colours,
                        std::optional<int> checked_slot) {
    // The first colour value takes the colour even when the mode has no slots.
    row.color_values[0] = static_cast<std::int32_t>(colour);
    if ((row.config_func & kFeatureColourSlots) == 0) return row;
    // With no checked slot, or one outside 0..kSlotCount-1, slot_colours stays unchanged, yet the
    // row still gets all slot colours, which overwrite color_values[0] again.
    if (checked_slot && *checked_slot >= 0 && *checked_slot < kSlotCount)
        slot_colours[static_cast<std::size_t>(*checked_slot)] = colour;
    for (std::size_t i = 0; i < slot_colours.size(); ++i)
        row.color_values[i] = static_cast<std::int32_t>(slot_colours[i]);
    return row;
}

}  // namespace tarnwick::lighting

// Control ids of the lighting page (container 54), as its notifications report them.
// Constants only; any thread.
#pragma once

namespace tarnwick::ui::lighting_ids {

// Numbers every control of the lighting page, and the page creates, finds and routes its controls
// by these numbers. The ids run without gaps from 192 to 233. The page can therefore reject any
// notification outside that span with one range check. It also reaches the presets, the slots and
// the R/G/B rows as a first id plus an offset.
inline constexpr int kBackground = 192;
inline constexpr int kCaption = 193;
inline constexpr int kTitle = 194;
inline constexpr int kModeFrame = 195;
inline constexpr int kModeLabel = 196;
inline constexpr int kModeBox = 197;
inline constexpr int kBrightnessFrame = 198;
inline constexpr int kPickerFrame = 199;
inline constexpr int kSettingsLabel = 200;
inline constexpr int kReset = 201;
inline constexpr int kBrightnessLabel = 202;
inline constexpr int kBrightnessValue = 203;
inline constexpr int kBrightnessSlider = 204;
inline constexpr int kSpeedLabel = 205;
inline constexpr int kSpeedValue = 206;
inline constexpr int kSpeedSlider = 207;
inline constexpr int kColourLabel = 208;
// Eight presets, 209 to 216; the page loops from kFirstPreset to kLastPreset, so these two must
// stay in step with lighting::kPresetCount.
inline constexpr int kFirstPreset = 209;  // ... 216
inline constexpr int kLastPreset = 216;
inline constexpr int kSlotsLabel = 217;
// Seven slots, 218 to 224; the page uses kFirstSlot + i for i below lighting::kSlotCount.
inline constexpr int kFirstSlot = 218;  // ... 224
inline constexpr int kLastSlot = 224;
inline constexpr int kPaletteLabel = 225;
inline constexpr int kPalette = 226;
inline constexpr int kPreview = 227;
inline constexpr int kRedLabel = 228;
inline constexpr int kGreenLabel = 229;
inline constexpr int kBlueLabel = 230;
// The three fields follow each other, as the labels do, so the page reaches green and blue as
// kRedField + 1 and + 2.
inline constexpr int kRedField = 231;
inline constexpr int kGreenField = 232;
inline constexpr int kBlueField = 233;

// Colour button groups: checking one unchecks the others of its group.
inline constexpr char kPresetGroup[] = "DEFAULTCOLOR";
// Names that SetGroup gives to the preset and slot buttons.
inline constexpr char kSlotGroup[] = "COLORVALUE";

}  // namespace tarnwick::ui::lighting_ids

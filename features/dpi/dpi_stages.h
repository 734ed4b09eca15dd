// Rules of the DPI stages that the page applies without a window: the stage control's initial
// items, which stage is shown selected, and what a smaller stage count does to the selection.
// Plain values and pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwick::dpi {

inline constexpr int kStageCount = 6;       // stages the mouse keeps
inline constexpr int kShownStageCount = 7;  // stage values the page and the store carry
inline constexpr int kMinStageCount = 1;

struct StageItem {
    int dpi;
    std::uint32_t colour;  // red in the low byte
};
// The stage control's items before the first fill from the store.
inline constexpr std::array<StageItem, kStageCount> kInitialStages = {{
    {800, 0x0009F1},
    {1600, 0xEF6B00},
    {2400, 0x4CF500},
    {3200, 0x20A3FF},
    {6400, 0xFFFF00},
    {26000, 0xC9018F},
}};

// The stage shown selected when the page is filled: the stored index, or 0 when it is not a
// stage in use.
int ShownStage(int stored_index, int count);

// The selected stage after the stage count became `count`: the last stage in use when the
// selection lies beyond it, else unchanged.
int StageAfterCountChange(int selected, int count);

// A stage count from the store or the list, kept to 1..6.
int BoundStageCount(int count);

}  // namespace tarnwick::dpi

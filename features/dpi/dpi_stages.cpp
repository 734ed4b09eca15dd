/*
 * Guards for DPI stages: a stored index outside 0..count-1 shows stage 0, and counts clamp to
 * 1..6.
 */
#include "features/dpi/dpi_stages.h"

#include <algorithm>

namespace tarnwick::dpi {

int ShownStage(int stored_index, int count) {
    return stored_index >= 0 && stored_index < count ? stored_index : 0;
}

int StageAfterCountChange(int selected, int count) {
    return selected >= count ? count - 1 : selected;
}

int BoundStageCount(int count) {
    return std::clamp(count, kMinStageCount, kStageCount);
}

}  // namespace tarnwick::dpi

// SliderKeys; see slider_keys.h.
#include "facette/slider_keys.h"

#include <algorithm>

#include "facette/m_control.h"

namespace DUI {

// A page is a tenth of maximum, at least 1: maximum 255 gives 25, so PageUp from 250 lands on 275
// and clamps to 255. A negative maximum clamps every target to 0.
std::optional<int> SliderKeys::Target(NavKey key, int position, int maximum) {
    const int page = std::max(1, maximum / 10);
    int target = position;
    switch (key) {
        case NavKey::Left:
        case NavKey::Down:
            target -= 1;
            break;
        case NavKey::Right:
        case NavKey::Up:
            target += 1;
            break;
        case NavKey::PageDown:
            target -= page;
            break;
        case NavKey::PageUp:
            target += page;
            break;
        case NavKey::Home:
            target = 0;
            break;
        case NavKey::End:
            target = maximum;
            break;
        default:
            return std::nullopt;
    }
    return std::clamp(target, 0, std::max(0, maximum));
}

// Returns true for any slider key, even one that leaves the thumb where it is.
bool SliderKeys::Apply(MControl& slider, NavKey key, int& position, int maximum, bool dragging) {
    const std::optional<int> target = Target(key, position, maximum);
    if (!target) return false;
    if (*target == position || dragging) return true;
    // The position changes before the repaint and the notifications, so both see the new value.
    position = *target;
    slider.UpdateControl();
    slider.Notify(kNotifyDragging, position);
    slider.Notify(kNotifyClick, position);
    return true;
}

}  // namespace DUI

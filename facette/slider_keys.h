// SliderKeys: the keys of the sliders (LightSlider, DPISlider) in one place. Arrows move one
// step (Right and Up go up), Page Up and Page Down a tenth of the range, Home and End to the
// ends. A key that moves the thumb ends as a release does: kNotifyDragging, then kNotifyClick
// with the new position, so owners store and send as after a drag. Window thread only.
#pragma once

#include <optional>

#include "facette/nav_key.h"

namespace DUI {

class MControl;

class SliderKeys {
  public:
    // Where `key` moves a thumb at `position` over 0..maximum (clamped); nullopt for keys a
    // slider leaves to the window.
    static std::optional<int> Target(NavKey key, int position, int maximum);
    // Applies `key` to `slider`, whose thumb is at `position`; false for keys it leaves. While a
    // drag is on the key is used but moves nothing: the mouse holds the thumb.
    static bool Apply(MControl& slider, NavKey key, int& position, int maximum, bool dragging);
};

}  // namespace DUI

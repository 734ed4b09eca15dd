// The text the simulator window shows of what the simulated mouse holds: its DPI stages and its
// key table, one line each, so a person and the real-window tests can read it off the window.
// Pure function; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "base/variant.h"
#include "sim/sim_mouse.h"

namespace tarnwick::ui {

// Lines such as "DPI stage 1: 800" (or "800 x 1600" when the axes differ), "Selected stage: 1"
// and "Key entry 0: 01 F0 00" (hexadecimal bytes, buttons counted from 0).
std::string SimStateText(const sim::SimMouseState& state, std::uint16_t sensor_code, Variant variant);

}  // namespace tarnwick::ui

// The simulated mouse's state as a text file, so that one tarnwick-cli run can leave the mouse
// as a command set it and the next run (or a test) can find it so. Test-only (--sim-state).
// One line per field: the field name and its numbers in decimal. Plain functions; no thread
// rules.
#pragma once

#include <filesystem>
#include <string>

#include "sim/sim_mouse.h"

namespace tarnwick::cli {

// False when the file cannot be read or a line is malformed; `state` is then unchanged.
bool LoadSimState(const std::filesystem::path& file, sim::SimMouseState& state, std::string& error);
bool SaveSimState(const std::filesystem::path& file, const sim::SimMouseState& state, std::string& error);

std::string SimStateText(const sim::SimMouseState& state);
bool ParseSimStateText(const std::string& text, sim::SimMouseState& state, std::string& error);

}  // namespace tarnwick::cli

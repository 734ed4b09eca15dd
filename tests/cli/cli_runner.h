// Runs the built tarnwick-cli in a scratch home (its own XDG folders) against the simulator,
// whose mouse state lives in a file between runs (--sim-state).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_mouse.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
    // True when the output contains `text` (compact JSON fragments, e.g. "\"dpi\":13000").
    bool Has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

class CliFixture : public ::testing::Test {
  protected:
    // `args` after the shared options; with `simulate`, "--simulate --sim-state <file> --json".
    CliRun Run(const std::vector<std::string>& args, bool simulate = true);
    // The same with extra shared options in front (e.g. "--simulate=receiver").
    CliRun RunWith(const std::vector<std::string>& options, const std::vector<std::string>& args);
    // The simulated mouse as the last run left it.
    sim::SimMouseState Mouse() const;
    void SetMouse(const sim::SimMouseState& state) const;
    // The key-table entry of a button as the mouse holds it.
    std::vector<int> KeyEntry(int key_code) const;

    TempDir temp_;
};

}  // namespace tarnwick::testing

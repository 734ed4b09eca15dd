// Window states reported on standard error for the real-window test: with TARNWICK_REPORT_STATE
// set, each state is written as "state <name>" once the window has applied it, so the test waits
// for the state instead of for a time. Without the variable nothing is written.
//
// Thread rules: window thread only.
#pragma once

#include <string_view>

namespace tarnwick::ui {

void ReportState(std::string_view name);

}  // namespace tarnwick::ui

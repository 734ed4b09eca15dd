// Whether the process declares itself DPI-aware: small screens always do, so the fixed
// 1300 x 788 window fits; a 1920 x 1080 screen does only on a high-density monitor.
#pragma once

#include <optional>

namespace tarnwick {

struct ScreenFacts {
    int width = 0;
    int height = 0;
    bool has_monitor = true;         // a monitor is nearest the point (1, 1)
    std::optional<int> monitor_dpi;  // nothing when the query failed or is unavailable
    bool dpi_query_available = true;
};

struct DpiDecision {
    bool aware = false;
    // The query existed but failed: the user is told "GetDpiForMonitor failed".
    bool report_query_failure = false;
};

// 144, 168 and 192 (150 %, 175 %, 200 %) are high-density; 120 (125 %) is not.
bool IsHighDensityDpi(int dpi);

DpiDecision DecideDpiAwareness(const ScreenFacts& screen);

}  // namespace tarnwick

/*
 * Turns screen facts into the DPI-awareness choice; for example, 1366 x 768 is aware, 2560 x 1440
 * is not, and 1920 x 1080 at 120 dpi is not.
 */
#include "app/dpi_awareness.h"

namespace tarnwick {
namespace {

constexpr int kSmallWidth = 1400;
constexpr int kSmallHeight = 800;
constexpr int kFullHdWidth = 1920;
constexpr int kFullHdHeight = 1080;

}  // namespace

bool IsHighDensityDpi(int dpi) {
    return dpi == 144 || dpi == 168 || dpi == 192;
}

DpiDecision DecideDpiAwareness(const ScreenFacts& screen) {
    DpiDecision decision;
    if (screen.width < kSmallWidth || screen.height < kSmallHeight) {
        decision.aware = true;
        return decision;
    }
    // Any large screen other than exactly 1920 x 1080 stays unaware.
    if (screen.width != kFullHdWidth || screen.height != kFullHdHeight || !screen.has_monitor)
        return decision;
    if (!screen.dpi_query_available) return decision;
    if (!screen.monitor_dpi) {
        decision.report_query_failure = true;
        return decision;
    }
    decision.aware = IsHighDensityDpi(*screen.monitor_dpi);
    return decision;
}

}  // namespace tarnwick

/*
 * Writes one flushed line to standard error per reported state, only while the variable is set.
 */
#include "ui/report_state.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick::ui {
namespace {

constexpr char kReportStateVariable[] = "TARNWICK_REPORT_STATE";

}  // namespace

void ReportState(std::string_view name) {
    // Read once, at the first call.
    static const bool report = std::getenv(kReportStateVariable) != nullptr;
    if (!report) return;
    std::fprintf(stderr, "state %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(stderr);
}

}  // namespace tarnwick::ui

/*
 * Checks that DiagLog formats printf-style into the sink set by SetDiagLogSink, and that an empty
 * sink drops messages.
 */
#include "base/diag_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

TEST(DiagLog, FormatsIntoTheInstalledSinkAndNowhereWithout) {
    std::vector<std::pair<int, std::string>> seen;
    SetDiagLogSink([&](int level, const std::string& message) { seen.emplace_back(level, message); });
    DiagLog(kLogError, "open %s failed: %d", "db", 14);
    SetDiagLogSink({});
    DiagLog(kLogError, "dropped");
    ASSERT_EQ(seen.size(), 1u);
    // kLogError reaches the sink as level 2.
    EXPECT_EQ(seen[0].first, 2);
    EXPECT_EQ(seen[0].second, "open db failed: 14");
}

}  // namespace
}  // namespace tarnwick

// The performance options' rules: the rates a mouse is offered, sleep choices per variant,
// the response-time clamp, the sensor bits and the lift-off choice.
#include "features/performance/performance_rules.h"

#include <gtest/gtest.h>

namespace tarnwick::performance {
namespace {

TEST(PerformanceRulesTest, RatesOfferedByTheHighestRateIndicator) {
    const std::pair<int, std::vector<int>> cases[] = {
        {4, {125, 250, 500, 1000}},
        {5, {125, 250, 500, 1000}},
        {6, {125, 250, 500, 1000}},  // a 4000 Hz mouse
        {7, {125, 250, 500, 1000, 2000, 4000, 8000}},
        {0x01, {125, 250, 500, 1000}},  // a rate code read as an indicator offers no fast rates
    };
    for (const auto& [index, hz] : cases) {
        std::vector<int> offered;
        for (const ReportRate& rate : OfferedRates(index)) offered.push_back(rate.hz);
        EXPECT_EQ(offered, hz) << index;
    }
    EXPECT_EQ(RateOfCode(0x40)->hz, 8000);
    EXPECT_EQ(RateOfHz(2000)->code, 0x10);
    EXPECT_EQ(RateOfHz(125)->colour, 0x0108F1u);
    EXPECT_FALSE(RateOfCode(0x03));
    EXPECT_EQ(RateText(*RateOfHz(500)), "500Hz");
}

TEST(PerformanceRulesTest, SleepChoicesPerVariant) {
    std::vector<int> units_a;
    for (const SleepChoice& c : SleepChoices(Variant::A)) units_a.push_back(c.units);
    EXPECT_EQ(units_a, (std::vector<int>{1, 3, 6, 12, 30, 60, 120, 180}));
    const std::vector<SleepChoice> b = SleepChoices(Variant::B);
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[5].units, 36);
    EXPECT_EQ(b[5].amount, 6);
    EXPECT_TRUE(b[5].minutes);
    EXPECT_FALSE(b[1].minutes);
    EXPECT_EQ(SleepUnitsOfSeconds(360, Variant::B), 36);
    EXPECT_FALSE(SleepUnitsOfSeconds(360, Variant::A));
}

TEST(PerformanceRulesTest, ResponseTimeSensorBitsAndLiftOff) {
    const std::pair<int, int> clamps[] = {{35, 20}, {-3, 0}, {0, 0}, {20, 20}, {7, 7}};
    for (const auto& [typed, kept] : clamps) EXPECT_EQ(ClampResponseTime(typed), kept) << typed;
    EXPECT_EQ(SensorFlag(false, false, true), 16);
    EXPECT_EQ(SensorFlag(true, true, false), 12);
    EXPECT_EQ(SensorFlag(true, false, false), 4);
    for (const char* low : {"1", "0", "", "2.0", " 2", "abc"}) EXPECT_FALSE(IsHighLiftOff(low)) << low;
    EXPECT_TRUE(IsHighLiftOff("2"));
}

}  // namespace
}  // namespace tarnwick::performance

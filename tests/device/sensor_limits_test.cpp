/*
 * Checks the sensor limits table: the row looked up by sensor code and variant, which codes each
 * variant lists, and clamping of a DPI value into a row's range. Codes with no row fall back to
 * the 26000/50 row, and a code listed for one variant may differ or be missing in the other.
 */
#include "device/sensor_limits.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct LimitsCase {
    std::uint16_t code;
    Variant variant;
    int max_dpi, step, last_position;
    const char* min_label;
    const char* max_label;
};

// The slider has one position per scale point, so its last position is the point count less one.
TEST(SensorLimitsTest, RowsByCodeAndVariant) {
    // For a row like 0x04 the last position is max / step − 1, as 8000 / 100 = 80 points give 79,
    // but not every row follows that division, as the 0x19 and 0x95 variant A rows show.
    const LimitsCase cases[] = {
        {0x04, Variant::A, 8000, 100, 79, "100", "8000"},
        {0x05, Variant::A, 12000, 50, 183, "50", "12000"},
        {0x10, Variant::B, 4800, 100, 47, "100", "4800"},
        {0x11, Variant::A, 24000, 50, 231, "50", "24000"},
        {0x11, Variant::B, 24000, 50, 231, "50", "24000"},
        {0x12, Variant::A, 4800, 100, 47, "100", "4800"},
        {0x19, Variant::A, 30000, 100, 173, "100", "30000"},
        {0x19, Variant::B, 26000, 50, 519, "50", "26000"},
        {0x25, Variant::A, 10000, 100, 59, "100", "10000"},
        {0x26, Variant::B, 10000, 200, 58, "200", "10000"},
        {0x35, Variant::A, 16000, 100, 159, "100", "16000"},
        {0x95, Variant::A, 26000, 100, 518, "100", "26000"},
        {0x95, Variant::B, 26000, 50, 519, "50", "26000"},
        {0x00, Variant::A, 26000, 50, 519, "50", "26000"},
        {0x1234, Variant::B, 26000, 50, 519, "50", "26000"},
    };
    // Codes 0x00 and 0x1234 have no row and get the fallback row, still carrying the asked-for
    // code.
    for (const LimitsCase& c : cases) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        const std::string name = std::to_string(c.code) + VariantName(c.variant);
        EXPECT_EQ(limits.sensor_code, c.code) << name;
        EXPECT_EQ(limits.max_dpi, c.max_dpi) << name;
        EXPECT_EQ(limits.step, c.step) << name;
        EXPECT_EQ(limits.last_position, c.last_position) << name;
        EXPECT_EQ(limits.min_label, c.min_label) << name;
        EXPECT_EQ(limits.max_label, c.max_label) << name;
    }
}

TEST(SensorLimitsTest, VariantBListsNoRowsForTheTwoVariantACodes) {
    EXPECT_EQ(SensorCodesWithRows(Variant::A).size(), 10u);
    // Variant B lists two codes fewer than A, and the loop checks that those two are 0x19 and
    // 0x95, which is why their variant B lookups above return the fallback row.
    EXPECT_EQ(SensorCodesWithRows(Variant::B).size(), 8u);
    for (std::uint16_t code : SensorCodesWithRows(Variant::B)) {
        EXPECT_NE(code, 0x19);
        EXPECT_NE(code, 0x95);
    }
}

TEST(SensorLimitsTest, ClampBringsValuesBetweenStepAndMaximum) {
    const SensorLimits limits = LookupSensorLimits(0x04, Variant::A);
    const std::pair<int, int> cases[] = {{40, 100},    {-5, 100},    {100, 100},
                                         {4321, 4321}, {8000, 8000}, {9000, 8000}};
    // Anything below the step, negatives included, becomes the step, 100; anything above 8000
    // becomes 8000; values between pass unchanged.
    for (const auto& [in, out] : cases) EXPECT_EQ(ClampDpi(limits, in), out) << in;
}

}  // namespace
}  // namespace tarnwick

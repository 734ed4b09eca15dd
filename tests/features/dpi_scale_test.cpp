// The DPI page's rules against the wire: slider positions, typed values and the codec agree for
// every sensor row of both variants, and the rules' known values.
#include "features/dpi/dpi_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/dpi_codec.h"
#include "device/sensor_limits.h"
#include "features/dpi/dpi_stages.h"

namespace tarnwick::dpi {
namespace {

struct SensorCase {
    std::uint16_t code;
    Variant variant;
};

// For each variant, this takes the sensor codes that have rows plus four extra codes. Every one
// goes through the same checks; a code found in both sets is simply tested twice.
std::vector<SensorCase> AllSensorRows() {
    std::vector<SensorCase> cases;
    for (Variant v : {Variant::A, Variant::B}) {
        for (std::uint16_t code : SensorCodesWithRows(v)) cases.push_back({code, v});
        for (std::uint16_t other : {0x00, 0x19, 0x33, 0x95}) cases.push_back({other, v});
    }
    return cases;
}

// Labels a failure with the code in decimal, followed by the variant name.
std::string Name(const SensorCase& c) {
    return "sensor " + std::to_string(c.code) + VariantName(c.variant);
}

// Every slider position gives a value within the limits that places the slider back on that
// position and that the mouse hands back unchanged.
TEST(DpiScaleTest, EverySliderPositionRoundTripsThroughSliderAndWire) {
    for (const SensorCase& c : AllSensorRows()) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        // Position 0 must give the step and the last position the maximum. Because previous starts
        // at 0, the loop requires every value to be positive and strictly rising. Each value must
        // also survive clamping unchanged, map back to its own position and round-trip through the
        // codec.
        ASSERT_EQ(LastPosition(c.code, c.variant), limits.last_position) << Name(c);
        EXPECT_EQ(DpiOfPosition(c.code, c.variant, 0), limits.step) << Name(c);
        EXPECT_EQ(DpiOfPosition(c.code, c.variant, limits.last_position), limits.max_dpi) << Name(c);
        int previous = 0;
        for (int p = 0; p <= limits.last_position; ++p) {
            const int dpi = DpiOfPosition(c.code, c.variant, p);
            EXPECT_GT(dpi, previous) << Name(c) << " position " << p;
            previous = dpi;
            EXPECT_EQ(ClampDpi(limits, dpi), dpi) << Name(c) << " position " << p;
            EXPECT_EQ(PositionOfDpi(c.code, c.variant, dpi), p) << Name(c) << " position " << p;
            EXPECT_EQ(DecodeDpi(c.code, EncodeDpi(c.code, dpi, c.variant), c.variant), dpi)
                << Name(c) << " position " << p;
        }
    }
}

// Whatever is typed ends on a scale point: the slider can show it and the mouse returns it.
TEST(DpiScaleTest, EveryTypedValueLandsOnTheScale) {
    for (const SensorCase& c : AllSensorRows()) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        int failures = 0;
        // Tries values from -100 to 2000 past the maximum in steps of 7. Checking of a sensor
        // stops after five failures so the output stays short.
        for (int typed = -100; typed <= limits.max_dpi + 2000 && failures < 5; typed += 7) {
            const int dpi = SnapTypedDpi(c.code, c.variant, typed);
            const bool on_scale =
                DpiOfPosition(c.code, c.variant, PositionOfDpi(c.code, c.variant, dpi)) == dpi &&
                DecodeDpi(c.code, EncodeDpi(c.code, dpi, c.variant), c.variant) == dpi &&
                dpi >= limits.step && dpi <= limits.max_dpi &&
                (typed < limits.step || dpi <= typed || dpi - typed < 1000);
            if (!on_scale) {
                ++failures;
                ADD_FAILURE() << Name(c) << " typed " << typed << " gave " << dpi;
            }
        }
    }
}

struct TypedCase {
    std::uint16_t sensor;
    Variant variant;
    int typed;
    int expected;
};

TEST(DpiScaleTest, TypedValuesRoundDownOntoTheGridAndStayInBounds) {
    // Values below the step go up to the step, as with 50 becoming 100 for 0x04 A. Values past the
    // maximum fall to it, as with 30000 becoming 24000 for 0x11 A.
    const TypedCase cases[] = {
        {0x04, Variant::A, 8150, 8000},
        {0x04, Variant::A, 50, 100},
        {0x11, Variant::A, 12500, 13000},
        {0x11, Variant::A, 23999, 23000},
        {0x11, Variant::A, 30000, 24000},
        {0x11, Variant::A, 10050, 10000},
        {0x25, Variant::A, 7600, 7000},
        {0x25, Variant::A, 5700, 5000},
        {0x26, Variant::A, 150, 200},
        // The four sensors whose rules did not meet the wire.
        {0x05, Variant::A, 6550, 6500},
        {0x05, Variant::A, 6450, 6400},
        {0x05, Variant::A, 12000, 12000},
        {0x19, Variant::A, 30000, 30000},
        {0x19, Variant::A, 16500, 16000},
        {0x19, Variant::A, 17999, 17000},
        {0x19, Variant::A, 50, 100},
        {0x26, Variant::A, 5100, 5000},
        {0x26, Variant::A, 5600, 5500},
        {0x95, Variant::A, 50, 100},
        {0x95, Variant::A, 175, 150},
        {0x95, Variant::A, 26049, 26000},
        // Variant B has no rows for 0x19 and 0x95.
        {0x19, Variant::B, 30000, 26000},
        {0x95, Variant::B, 50, 50},
        {0x19, Variant::B, 16550, 16550},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(SnapTypedDpi(c.sensor, c.variant, c.typed), c.expected)
            << std::hex << c.sensor << std::dec << VariantName(c.variant) << " " << c.typed;
    }
}

struct PositionCase {
    std::uint16_t sensor;
    int position;
    int dpi;
};

// Each known pair is checked in both directions: position to value and value back to position.
TEST(DpiScaleTest, SliderPositionsOfKnownValues) {
    const PositionCase cases[] = {
        {0x26, 0, 200},     {0x26, 48, 5000},   {0x26, 49, 5500},   {0x26, 58, 10000},  {0x11, 0, 50},
        {0x11, 231, 24000}, {0x11, 199, 10000}, {0x11, 220, 13000}, {0x19, 159, 16000}, {0x19, 160, 17000},
        {0x19, 173, 30000}, {0x05, 127, 6400},  {0x05, 128, 6500},  {0x95, 0, 100},     {0x00, 0, 50},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(DpiOfPosition(c.sensor, Variant::A, c.position), c.dpi) << c.sensor << " " << c.position;
        EXPECT_EQ(PositionOfDpi(c.sensor, Variant::A, c.dpi), c.position) << c.sensor << " " << c.dpi;
    }
    // Off the scale the slider stands on the point below; beyond the ends it stops there.
    EXPECT_EQ(PositionOfDpi(0x19, Variant::A, 16500), 159);
    EXPECT_EQ(PositionOfDpi(0x04, Variant::A, 40), 0);
    EXPECT_EQ(PositionOfDpi(0x04, Variant::A, 9000), 79);
    // Positions outside the range clamp: -3 gives the first point and 500 gives the last.
    EXPECT_EQ(DpiOfPosition(0x04, Variant::A, -3), 100);
    EXPECT_EQ(DpiOfPosition(0x04, Variant::A, 500), 8000);
}

TEST(DpiStagesTest, ShownStageAndCountChange) {
    struct Case {
        int selected, count, after_change, shown;
    };
    // A selection past the new count moves to the last stage, so 5 of 3 becomes 2, and -1 stays
    // -1. The shown stage is the selection only when it lies in 0 to count-1, and 0 otherwise.
    const Case cases[] = {{5, 3, 2, 0}, {2, 3, 2, 2}, {0, 1, 0, 0},
                          {3, 6, 3, 3}, {6, 6, 5, 0}, {-1, 4, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(StageAfterCountChange(c.selected, c.count), c.after_change) << c.selected << " " << c.count;
        EXPECT_EQ(ShownStage(c.selected, c.count), c.shown) << c.selected << " " << c.count;
    }
    // Stage counts are held between 1 and 6.
    EXPECT_EQ(BoundStageCount(0), 1);
    EXPECT_EQ(BoundStageCount(9), 6);
}

}  // namespace
}  // namespace tarnwick::dpi

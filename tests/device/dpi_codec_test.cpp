#include "device/dpi_codec.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "device/sensor_limits.h"

namespace tarnwick {
namespace {

// The DPI scale of each sensor as the DPI slider walks it (position -> DPI), written out
// independently of the codec: these are the values the program writes.
int ScaleDpi(std::uint16_t sensor, Variant variant, int p) {
    // Variant B knows neither 0x19 nor 0x95: they take the row of every other sensor.
    if (variant == Variant::B && (sensor == 0x19 || sensor == 0x95)) sensor = 0;
    switch (sensor) {
        case 0x04:
        case 0x10:
        case 0x12:
        case 0x35:
            return p * 100;
        case 0x05:
            return p <= 128 ? p * 50 : (p - 64) * 100;
        case 0x11:
            return p <= 200 ? p * 50 : (p <= 220 ? (p - 100) * 100 : (p - 208) * 1000);
        case 0x19:
            return p < 160 ? p * 100 : (p - 144) * 1000;
        case 0x25:
            return p <= 50 ? p * 100 : (p - 40) * 500;
        case 0x26:
            return p < 50 ? (p + 1) * 100 : (p - 39) * 500;
        default:
            return p * 50;
    }
}

std::set<int> Scale(std::uint16_t sensor, Variant variant, const SensorLimits& limits) {
    std::set<int> points;
    for (int p = 0; ScaleDpi(sensor, variant, p) <= limits.max_dpi; ++p) {
        if (ScaleDpi(sensor, variant, p) >= limits.step) points.insert(ScaleDpi(sensor, variant, p));
    }
    return points;
}

struct SensorCase {
    std::uint16_t code;
    Variant variant;
};

std::vector<SensorCase> AllSensorRows() {
    std::vector<SensorCase> cases;
    for (Variant v : {Variant::A, Variant::B}) {
        for (std::uint16_t code : SensorCodesWithRows(v)) cases.push_back({code, v});
        for (std::uint16_t other : {0x00, 0x33, 0x95}) cases.push_back({other, v});
    }
    return cases;
}

TEST(DpiCodecTest, EveryScaleValueReadsBackUnchanged) {
    for (const SensorCase& c : AllSensorRows()) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        for (int dpi : Scale(c.code, c.variant, limits)) {
            EXPECT_EQ(DecodeDpi(c.code, EncodeDpi(c.code, dpi, c.variant), c.variant), dpi)
                << "sensor " << c.code << " dpi " << dpi;
        }
    }
}

// Every multiple of the step (indeed every value) from the step up to the maximum reads back
// as itself when it is on the sensor's scale, else as the scale point just below it.
TEST(DpiCodecTest, EveryValueUpToTheMaximumReadsBackAsItsScaleFloor) {
    for (const SensorCase& c : AllSensorRows()) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        const std::set<int> scale = Scale(c.code, c.variant, limits);
        int mismatches = 0;
        for (int dpi = limits.step; dpi <= limits.max_dpi && mismatches < 5; ++dpi) {
            // Below the first scale point (0x19 in variant B, whose step is 50) saturates to it.
            const int floor = dpi < *scale.begin() ? *scale.begin() : *std::prev(scale.upper_bound(dpi));
            const int back = DecodeDpi(c.code, EncodeDpi(c.code, dpi, c.variant), c.variant);
            if (back != floor) {
                ++mismatches;
                ADD_FAILURE() << "sensor " << c.code << " dpi " << dpi << " read back " << back << " not "
                              << floor;
            }
            if (dpi % limits.step == 0 && scale.count(dpi) != 0) {
                EXPECT_EQ(back, dpi);
            }
        }
    }
}

TEST(DpiCodecTest, RawValuesRiseWithTheScale) {
    for (const SensorCase& c : AllSensorRows()) {
        const SensorLimits limits = LookupSensorLimits(c.code, c.variant);
        int previous = -1;
        for (int dpi : Scale(c.code, c.variant, limits)) {
            const int raw = EncodeDpi(c.code, dpi, c.variant);
            EXPECT_GT(raw, previous) << "sensor " << c.code << " dpi " << dpi;
            previous = raw;
        }
    }
}

struct WireCase {
    std::uint16_t sensor;
    int dpi;
    std::uint16_t raw;
};

TEST(DpiCodecTest, KnownWireValues) {
    const WireCase cases[] = {
        {0x11, 10000, 200}, {0x11, 12000, 220}, {0x11, 13000, 221}, {0x11, 24000, 232}, {0x11, 50, 1},
        {0x05, 6400, 128},  {0x05, 6500, 129},  {0x05, 12000, 184}, {0x19, 17000, 161}, {0x19, 100, 0},
        {0x19, 16000, 159}, {0x19, 30000, 174}, {0x26, 200, 1},     {0x26, 5000, 49},   {0x26, 5500, 51},
        {0x26, 10000, 60},  {0x25, 5000, 50},   {0x25, 5500, 51},   {0x25, 10000, 60},  {0x04, 8000, 80},
        {0x35, 16000, 160}, {0x95, 26000, 519}, {0x95, 100, 1},     {0x00, 50, 0},      {0x77, 800, 15},
    };
    for (const WireCase& c : cases) {
        EXPECT_EQ(EncodeDpi(c.sensor, c.dpi), c.raw) << "sensor " << c.sensor << " dpi " << c.dpi;
        EXPECT_EQ(DecodeDpi(c.sensor, c.raw), c.dpi) << "sensor " << c.sensor << " raw " << c.raw;
    }
}

// The joint's raw value is never written: a value between the two parts goes out as the point
// below (whose meaning is known), and the joint value, should a mouse report it, reads as that point.
TEST(DpiCodecTest, JointRawValuesThatAreNeverWrittenReadAsTheScalePointBelow) {
    EXPECT_EQ(DecodeDpi(0x19, 160), 16000);
    EXPECT_EQ(DecodeDpi(0x26, 50), 5000);
    EXPECT_EQ(EncodeDpi(0x19, 16500), 159);
    EXPECT_EQ(EncodeDpi(0x26, 5400), 49);
}

// Variant B has no rows for 0x19 and 0x95: their limits and their wire values are the shared row's.
TEST(DpiCodecTest, VariantBEncodesTheTwoVariantACodesAsAnyOtherSensor) {
    for (std::uint16_t code : {0x19, 0x95}) {
        EXPECT_EQ(EncodeDpi(code, 800, Variant::B), 15) << code;
        EXPECT_EQ(DecodeDpi(code, 15, Variant::B), 800) << code;
        EXPECT_EQ(EncodeDpi(code, 26000, Variant::B), 519) << code;
    }
    EXPECT_EQ(EncodeDpi(0x19, 800, Variant::A), 7);
}

// 12001..12999 must not reach the raw values of 13000 DPI and above.
TEST(DpiCodecTest, Sensor11BetweenTwelveAndThirteenThousandStaysAtTwelveThousand) {
    for (int dpi : {12001, 12100, 12500, 12999}) {
        EXPECT_EQ(EncodeDpi(0x11, dpi), 220) << dpi;
        EXPECT_EQ(DecodeDpi(0x11, EncodeDpi(0x11, dpi)), 12000) << dpi;
    }
}

TEST(DpiCodecTest, OutOfRangeInputSaturatesInsteadOfWrapping) {
    EXPECT_EQ(EncodeDpi(0x95, 0), 0);  // 0 / 50 - 1 would be -1
    EXPECT_EQ(EncodeDpi(0x19, 0), 0);
    EXPECT_EQ(EncodeDpi(0x26, -500), 0);
    EXPECT_EQ(EncodeDpi(0x04, 100000000), 0xFFFF);
}

}  // namespace
}  // namespace tarnwick

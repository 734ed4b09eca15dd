// The value rules tarnwick-cli applies before storing: typed DPI onto the sensor grid, rates,
// sleep times, colours; and the JSON writer's quoting.
#include "cli/value_rules.h"

#include <gtest/gtest.h>

#include "cli/json_value.h"

namespace tarnwick::cli {
namespace {

// One typed value for one sensor code, with the DPI the rules should store.
struct DpiCase {
    std::uint16_t sensor;
    int typed;
    int expected;
};

// Besides grid snapping, the cases cover bounds: values under a sensor's minimum rise to it (50 to
// 100 on 0x04, -5 to 50 on 0x11), and values over its maximum drop to it (30000 to 24000 on 0x11,
// 20000 to 10000 on 0x25).
TEST(ValueRulesTest, TypedDpiIsRoundedDownOntoTheSensorGridAndBounded) {
    const DpiCase cases[] = {
        {0x04, 8150, 8000},   {0x04, 50, 100},      {0x04, 1999, 1900},   {0x05, 12345, 12000},
        {0x05, 149, 100},     {0x10, 5000, 4800},   {0x12, 99, 100},      {0x11, 12500, 13000},
        {0x11, 23999, 23000}, {0x11, 30000, 24000}, {0x11, 10050, 10000}, {0x11, 11999, 11900},
        {0x11, 49, 50},       {0x11, 12001, 13000}, {0x25, 7600, 7000},   {0x25, 99, 100},
        {0x25, 4999, 4900},   {0x25, 20000, 10000}, {0x26, 150, 200},     {0x26, 10100, 10000},
        {0x35, 16099, 16000}, {0x19, 30000, 30000}, {0x95, 75, 100},      {0x11, -5, 50},
    };
    // Every case uses Variant::A.
    for (const DpiCase& c : cases) {
        EXPECT_EQ(SnapTypedDpi(c.sensor, Variant::A, c.typed), c.expected)
            << std::hex << c.sensor << std::dec << " " << c.typed;
    }
}

TEST(ValueRulesTest, RatesSleepTimesAndColours) {
    ASSERT_TRUE(RateOfHz(125));
    EXPECT_EQ(RateOfHz(125)->code, 0x08);
    EXPECT_FALSE(RateOfHz(1000)->fast);
    EXPECT_TRUE(RateOfHz(8000)->fast);
    // 300 Hz is not an offered rate, so the lookup is empty.
    EXPECT_FALSE(RateOfHz(300));
    EXPECT_EQ(RateOfCode(0x20)->hz, 4000);

    // Sleep is kept in ten-second units: 300 s is 30 and 360 s is 36, and each variant accepts
    // only its own range.
    EXPECT_EQ(SleepUnitsOfSeconds(300, Variant::A), 30);
    EXPECT_FALSE(SleepUnitsOfSeconds(360, Variant::A));  // the sixth minute is variant B's
    EXPECT_EQ(SleepUnitsOfSeconds(360, Variant::B), 36);
    EXPECT_FALSE(SleepUnitsOfSeconds(15, Variant::B));

    // A leading '#' and lowercase digits are accepted; five digits or a non-hex digit are
    // rejected.
    EXPECT_EQ(ParseRgb("FF8000"), 0x0080FFu);  // red in the low byte
    EXPECT_EQ(ParseRgb("#0000ff"), 0xFF0000u);
    EXPECT_FALSE(ParseRgb("FF800"));
    EXPECT_FALSE(ParseRgb("GG0000"));
    EXPECT_EQ(RgbText(0x0080FF), "FF8000");
}

// Setting an existing key replaces its value in place: "b" stays first after being set to "again".
TEST(JsonValueTest, QuotesTextAndKeepsMemberOrder) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("b", "a \"quoted\"\\ line\n\x01")
        .Set("a", 3)
        .Set("list", JsonValue::MakeArray().Push(true).Push(JsonValue()));
    value.Set("b", "again");
    EXPECT_EQ(value.ToJson(), "{\"b\":\"again\",\"a\":3,\"list\":[true,null]}");
    EXPECT_EQ(JsonQuote("a \"q\"\\\n\x01 宏"), "\"a \\\"q\\\"\\\\\\n\\u0001 宏\"");
    // In text form, a null list item prints as nothing after "- ".
    EXPECT_EQ(value.ToText(), "b: again\na: 3\nlist:\n  - true\n  - \n");
}

}  // namespace
}  // namespace tarnwick::cli

/*
 * Tests the pure lighting rules: which control groups a feature bitmask shows and how tall the
 * background is at a window scale, the brightness and speed label texts, and how typed colour
 * fields are parsed. It also covers how colours pack with red in the low byte, and how ApplyColour
 * writes a picked colour into the slot array and the seven colour values of a LightRecord.
 */
#include "features/lighting/lighting_rules.h"

#include <gtest/gtest.h>

namespace tarnwick::lighting {
namespace {

// One GroupsFor input (config_func bits plus window scale) and the GroupsShown it must equal; mode
// only names the row in failure output.
struct GroupsCase {
    const char* mode;
    std::int32_t config_func;
    double scale;
    GroupsShown shown;
};

TEST(LightingRulesTest, FeatureBitsChooseTheGroupsAndTheBackgroundHeight) {
    // In these rows 0x01, 0x02, 0x800 and 0x10 each go with one group (0x800 even without 0x01),
    // while 0x7EC shows none. The height is 658, 430 or 170 by group set. Truncation in numbers:
    // 658 × 600/788 = 501.47 gives 501, and 500 × 1000/788 = 634.5 gives 634.
    const GroupsCase cases[] = {
        {"breathing", 0x813, 1.0, {true, true, true, true, 500, 658}},
        {"flowing light", 0x03, 1.0, {true, true, false, false, 500, 430}},
        {"steady", 0x11, 1.0, {true, false, false, true, 500, 658}},
        {"off", 0x00, 1.0, {false, false, false, false, 500, 170}},
        {"speed only", 0x02, 1.0, {false, true, false, false, 500, 170}},
        {"slot_colours without picker", 0x800, 1.0, {false, false, true, false, 500, 170}},
        {"unused bits", 0x7EC, 1.0, {false, false, false, false, 500, 170}},
        // Scaled sizes are truncated, never rounded up.
        {"breathing, small window", 0x813, 600.0 / 788.0, {true, true, true, true, 380, 501}},
        {"flowing, small window", 0x03, 600.0 / 788.0, {true, true, false, false, 380, 327}},
        {"off, tall window", 0x00, 1000.0 / 788.0, {false, false, false, false, 634, 215}},
    };
    // Streaming the mode string into the failure message makes a mismatch name its row.
    for (const GroupsCase& c : cases) EXPECT_EQ(GroupsFor(c.config_func, c.scale), c.shown) << c.mode;
}

TEST(LightingRulesTest, BrightnessAndSpeedLabels) {
    // Values 0 to 4 step by 25%; out-of-range values, 9 and -1 here, both show 100%.
    const std::pair<int, const char*> brightness[] = {
        {0, "Brightness: 0%"},   {1, "Brightness: 25%"},  {2, "Brightness: 50%"},  {3, "Brightness: 75%"},
        {4, "Brightness: 100%"}, {9, "Brightness: 100%"}, {-1, "Brightness: 100%"}};
    for (const auto& [value, label] : brightness) EXPECT_EQ(BrightnessLabel("Brightness", value), label);
    // SpeedLabel joins with an ASCII colon and a space, while SpeedDragLabel uses another
    // separator with no space, written here as raw UTF-8 bytes; the Chinese check shows the same
    // joining.
    EXPECT_EQ(SpeedLabel("Speed", 3), "Speed: 3");
    EXPECT_EQ(SpeedDragLabel("Speed", 3),
              "Speed\xEF\xBC\x9A"
              "3");
    EXPECT_EQ(SpeedDragLabel("速度", 0), "速度：0");
}

// Typed text, the clamped value it yields, and the text the field should be rewritten to, or
// nullopt when the typed text may stay.
struct FieldCase {
    const char* typed;
    int value;
    std::optional<std::string> rewrite;
};

TEST(LightingRulesTest, ColourFieldsClampAndWriteBack) {
    // A rewrite appears when the text differs from the decimal of the clamped value: 300 clamps to
    // 255, -5 and abc fall to 0, 007 loses its zeros, and 99x keeps its leading digits. An empty
    // field reads 0 but is left empty.
    const FieldCase cases[] = {
        {"300", 255, "255"},    {"255", 255, std::nullopt},
        {"0", 0, std::nullopt}, {"12", 12, std::nullopt},
        {"abc", 0, "0"},        {"-5", 0, "0"},
        {"007", 7, "7"},        {"", 0, std::nullopt},
        {"99x", 99, "99"},
    };
    for (const FieldCase& c : cases) {
        const ColourField field = ReadColourField(c.typed);
        EXPECT_EQ(field.value, c.value) << c.typed;
        EXPECT_EQ(field.rewrite, c.rewrite) << c.typed;
    }
}

TEST(LightingRulesTest, ColoursComposeWithRedInTheLowByte) {
    // Red is the low byte, then green, then blue, so (0x12, 0x34, 0x56) packs to 0x563412;
    // SplitColour undoes it.
    EXPECT_EQ(ComposeColour(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(ComposeColour(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(SplitColour(0xFF0C00), (ColourParts{0x00, 0x0C, 0xFF}));
    EXPECT_EQ(SplitColour(ComposeColour(1, 2, 3)), (ColourParts{1, 2, 3}));
    EXPECT_EQ(InitialSlotColours(),
              (SlotColours{0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00, 0x06FF00, 0x00DEFF, 0x0048FF}));
}

// Colour values 1 to 7 make any entry that ApplyColour overwrites stand out against its index.
LightRecord Row(std::int32_t config_func) {
    LightRecord row;
    row.config_func = config_func;
    row.color_values = {1, 2, 3, 4, 5, 6, 7};
    return row;
}

TEST(LightingRulesTest, AColourGoesToTheCheckedSlotAndAllSevenAreTaken) {
    SlotColours slot_colours = InitialSlotColours();
    const std::uint32_t green = kPresetColours[4];
    // 0x813 includes the 0x800 bit, so the colour lands in checked slot 2 and all seven slots are
    // copied into the row.
    const LightRecord row = ApplyColour(Row(0x813), green, slot_colours, 2);
    EXPECT_EQ(slot_colours[2], green);
    EXPECT_EQ(slot_colours[0], kPresetColours[0]) << "only the checked slot changes";
    for (std::size_t i = 0; i < slot_colours.size(); ++i)
        EXPECT_EQ(row.color_values[i], static_cast<std::int32_t>(slot_colours[i])) << "slot " << i;
}

TEST(LightingRulesTest, WithoutSlotsOnlyTheFirstColourChanges) {
    SlotColours slot_colours = InitialSlotColours();
    const SlotColours before = slot_colours;
    // 0x11 lacks the 0x800 bit: only colour value 0 takes the picked colour, the other six keep 2
    // to 7, and the slot array stays as it was.
    const LightRecord row = ApplyColour(Row(0x11), 0x00FF00, slot_colours, 2);
    EXPECT_EQ(row.color_values, (std::array<std::int32_t, 7>{0x00FF00, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(slot_colours, before);
}

TEST(LightingRulesTest, NoCheckedSlotKeepsTheSlotsButStoresThem) {
    SlotColours slot_colours = InitialSlotColours();
    // No slot, slot 7 and slot -1 all behave as no checked slot: the slots keep their colours, yet
    // the row still receives them, so value 0 is slot 0's colour.
    for (std::optional<int> checked : {std::optional<int>(), std::optional<int>(7), std::optional<int>(-1)}) {
        const LightRecord row = ApplyColour(Row(0x813), 0x123456, slot_colours, checked);
        EXPECT_EQ(slot_colours, InitialSlotColours());
        EXPECT_EQ(row.color_values[0], static_cast<std::int32_t>(kPresetColours[0]))
            << "the first slot's colour wins over the picked one";
    }
}

}  // namespace
}  // namespace tarnwick::lighting

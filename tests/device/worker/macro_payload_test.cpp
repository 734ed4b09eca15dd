/*
 * Checks how stored macro events become the device's four-byte entries and how virtual keys map to
 * modifier bits. Pause events make no entry of their own; their durations are summed onto a
 * neighbouring entry, and the variant decides what happens to a trailing pause.
 */
#include "device/macro_payload.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/command_codes.h"
#include "device/key_tables.h"

namespace tarnwick {
namespace {

constexpr int kKeyA = 0x41;
constexpr int kLeftWindows = 91;
constexpr int kRightWindows = 92;
constexpr int kApplication = 93;

MacroEventRecord Event(int type, int value) {
    MacroEventRecord event;
    event.type = type;
    event.value = value;
    return event;
}
// These helpers wrap a record type with its value; for Pause the value is a duration in
// milliseconds.
MacroEventRecord Press(int key) {
    return Event(macroevent::kKeyPress, key);
}
MacroEventRecord Release(int key) {
    return Event(macroevent::kKeyRelease, key);
}
MacroEventRecord Pause(int ms) {
    return Event(macroevent::kDelay, ms);
}

// Flattens the entries into one byte stream so each case can list the whole payload.
std::vector<std::uint8_t> Bytes(const std::vector<MacroEventEntry>& entries) {
    std::vector<std::uint8_t> bytes;
    for (const MacroEventEntry& entry : entries) {
        const auto four = entry.ToBytes();
        bytes.insert(bytes.end(), four.begin(), four.end());
    }
    return bytes;
}

struct PayloadCase {
    const char* name;
    std::vector<MacroEventRecord> events;
    Variant variant;
    std::vector<std::uint8_t> expected;
};

TEST(MacroPayloadTest, DeviceFormOfStoredEvents) {
    const std::uint8_t a = VirtualKeyToHid(kKeyA);
    // In each expected entry the first byte is the kind, with the high bit set for a release (0x30
    // press, 0xB0 release), then a 16-bit pause low byte first, then the code; an entry with no
    // pause after it carries 1.
    const std::vector<PayloadCase> cases = {
        {"press, 50 ms, release",
         {Press(kKeyA), Pause(50), Release(kKeyA)},
         Variant::A,
         {0x30, 50, 0, a, 0xB0, 1, 0, a}},
        {"pauses add up; trailing pause goes to the last entry in A",
         {Press(kKeyA), Pause(30), Pause(20), Release(kKeyA), Pause(100)},
         Variant::A,
         {0x30, 50, 0, a, 0xB0, 100, 0, a}},
        {"variant B sends no trailing pause",
         {Press(kKeyA), Pause(30), Pause(20), Release(kKeyA), Pause(100)},
         Variant::B,
         {0x30, 50, 0, a, 0xB0, 1, 0, a}},
        {"leading pause goes to the first entry",
         {Pause(40), Press(kKeyA), Release(kKeyA)},
         Variant::A,
         {0x30, 40, 0, a, 0xB0, 1, 0, a}},
        {"left Windows is a modifier",
         {Press(kLeftWindows), Release(kLeftWindows)},
         Variant::A,
         {0x20, 1, 0, 0x08, 0xA0, 1, 0, 0x08}},
        {"right Windows and application keys are keys",
         {Press(kRightWindows), Release(kApplication)},
         Variant::A,
         {0x30, 1, 0, VirtualKeyToHid(kRightWindows), 0xB0, 1, 0, VirtualKeyToHid(kApplication)}},
        {"mouse buttons take the low byte",
         {Event(macroevent::kMousePress, 0x104), Event(macroevent::kMouseRelease, 4)},
         Variant::A,
         {0x10, 1, 0, 0x04, 0x90, 1, 0, 0x04}},
        {"unknown types are skipped", {Event(9, 1), Press(kKeyA), Event(0, 3)}, Variant::A, {0x30, 1, 0, a}},
        {"pauses only give nothing", {Pause(10), Pause(20)}, Variant::A, {}},
        {"a pause sum above 16 bits is sent as the longest pause",
         {Press(kKeyA), Pause(60000), Pause(10000), Release(kKeyA)},
         Variant::A,
         {0x30, 0xFF, 0xFF, a, 0xB0, 1, 0, a}},
        {"a zero pause still keeps the entry's pause at 1",
         {Press(kKeyA), Pause(0), Release(kKeyA)},
         Variant::A,
         {0x30, 1, 0, a, 0xB0, 1, 0, a}},
    };
    for (const PayloadCase& c : cases) {
        // Sums above 65535 saturate: 60000 + 10000 = 70000 is sent as 0xFFFF rather than wrapping.
        EXPECT_EQ(Bytes(BuildMacroPayload(c.events, c.variant)), c.expected) << c.name;
    }
}

TEST(MacroPayloadTest, ModifierBitsOfVirtualKeys) {
    const std::vector<std::pair<int, std::uint8_t>> cases = {
        {162, 0x01}, {160, 0x02}, {164, 0x04}, {91, 0x08}, {163, 0x10}, {161, 0x20},
        {165, 0x40}, {92, 0},     {93, 0},     {0x41, 0},  {0xE2, 0}};
    // Each modifier virtual key owns one bit; right Windows (92), application (93) and ordinary
    // keys give 0.
    for (const auto& [key, bit] : cases) EXPECT_EQ(ModifierBitOfVirtualKey(key), bit) << key;
}

}  // namespace
}  // namespace tarnwick

/*
 * Checks the decoding of a device's info reply. InfoReply places each field at its byte offset,
 * DecodeDeviceInfo turns the buffer into a block, and the tests compare the block's accessors with
 * those bytes. Short, null and overlong replies are the edge cases.
 */
#include "device/device_info_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

std::vector<std::uint8_t> InfoReply(std::vector<std::uint8_t> model, std::uint8_t sensor, std::uint8_t rate,
                                    std::uint8_t battery_b, std::uint8_t battery_a, std::uint8_t link) {
    // Builds 33 bytes: the model code at 4..7, two fixed bytes at 8 and 9, and the single-byte
    // fields at 10..14. The tail stays zero, so a test can see that decoding adds nothing past the
    // read length.
    std::vector<std::uint8_t> reply(33, 0);
    reply[0] = 0x10;
    for (std::size_t i = 0; i < model.size(); ++i) reply[4 + i] = model[i];
    reply[8] = 0x5A;
    reply[9] = 0xA5;
    reply[10] = sensor;
    reply[11] = rate;
    reply[12] = battery_b;
    reply[13] = battery_a;
    reply[14] = link;
    return reply;
}

struct ModelCodeCase {
    std::vector<std::uint8_t> bytes;
    std::string expected;
};

TEST(DeviceInfoBlockTest, ModelCodeEndsAtTheFirstZeroByte) {
    const ModelCodeCase cases[] = {
        {{'M', '5', 'A', '1'}, "M5A1"},
        {{'A', 'B', 0, 'D'}, "AB"},
        {{0, 'B', 'C', 'D'}, ""},
        {{'X', 'Y', 'Z', 0}, "XYZ"},
        {{0xB5, 'a', 'b', 'c'},
         "\xB5"
         "abc"},
    };
    for (const ModelCodeCase& c : cases) {
        // Only the model bytes vary here. The sensor, rate and link bytes are held fixed.
        const auto reply = InfoReply(c.bytes, 0x11, 0, 0, 0, 1);
        const auto block = DecodeDeviceInfo(reply.data(), reply.size());
        ASSERT_TRUE(block);
        EXPECT_EQ(block->ModelCode(), c.expected);
    }
}

TEST(DeviceInfoBlockTest, FieldsAtTheirOffsets) {
    const auto reply = InfoReply({'M', '0', '0', '1'}, 0x26, 0x40, 0x55, 0x01, 0x00);
    const auto block = DecodeDeviceInfo(reply.data(), reply.size());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->SensorCode(), 0x26);
    // Rate byte 0x40 gives index 7, the same mapping that RateCapabilityToHighestIndex tests.
    EXPECT_EQ(block->HighestRateIndex(), 7);
    EXPECT_EQ(block->BatteryB(), 0x55);
    EXPECT_EQ(block->BatteryA(), 0x01);
    EXPECT_FALSE(block->LinkUp());
    EXPECT_EQ(block->bytes[32], 0);  // nothing invented beyond what was read
}

TEST(DeviceInfoBlockTest, RateCapabilityToHighestIndex) {
    // Only 0x10, 0x20 and 0x40 raise the index above 4. Zero, other single bits, a combination
    // such as 0x30, and 0xFF all give 4.
    const std::pair<std::uint8_t, int> cases[] = {{0x10, 5}, {0x20, 6}, {0x40, 7}, {0x00, 4},
                                                  {0x01, 4}, {0x30, 4}, {0xFF, 4}};
    for (const auto& [capability, index] : cases)
        EXPECT_EQ(HighestRateIndexFor(capability), index) << capability;
}

TEST(DeviceInfoBlockTest, ShortReplyIsNotDecoded) {
    const auto reply = InfoReply({'M', '0', '0', '1'}, 0x11, 0, 0, 0, 1);
    // 14 bytes stop just short of the link byte at offset 14, so the reply is refused. 15 is the
    // shortest length accepted.
    EXPECT_FALSE(DecodeDeviceInfo(reply.data(), 14));
    EXPECT_FALSE(DecodeDeviceInfo(nullptr, 0));
    const auto block = DecodeDeviceInfo(reply.data(), 15);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->LinkUp());
    // Byte 15 lies past the 15 bytes handed over, and it reads as zero.
    EXPECT_EQ(block->bytes[15], 0);
    std::vector<std::uint8_t> long_reply(100, 0x77);
    // Bytes beyond the known fields do not stop the decoding.
    EXPECT_TRUE(DecodeDeviceInfo(long_reply.data(), long_reply.size()));
}

}  // namespace
}  // namespace tarnwick

/*
 * Checks the decoders that turn the mouse's input reports into settings values and notifications.
 * Read replies share one layout, built by Reply: a code at byte 0, a status byte at 1 that must be
 * zero, and the payload from offset 4. Each decoder takes a pointer and a length and returns
 * nothing when the length is short or the pointer is null, which the first test checks length by
 * length. The later tests trace how packed fields unpack: colours low byte first, nibbles split
 * apart, and only a value of 1 read as on.
 */
#include "device/reply_decoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

// A reply with header bytes and `payload` from offset 4.
std::vector<std::uint8_t> Reply(std::uint8_t code, std::vector<std::uint8_t> payload) {
    // Bytes 1 to 3 stay zero, so a reply built here always carries an accepted status.
    std::vector<std::uint8_t> reply(4 + payload.size(), 0);
    reply[0] = code;
    for (std::size_t i = 0; i < payload.size(); ++i) reply[4 + i] = payload[i];
    return reply;
}

struct ShortInputCase {
    std::string name;
    std::size_t needed;  // the least length that decodes
    std::function<bool(const std::uint8_t*, std::size_t)> decodes;
};

TEST(ReplyDecodersTest, InputShorterThanTheFieldsIsNotDecoded) {
    const ShortInputCase cases[] = {
        {"rate", 5, [](const std::uint8_t* d, std::size_t n) { return DecodeReportRate(d, n).has_value(); }},
        {"dpi", 27, [](const std::uint8_t* d, std::size_t n) { return DecodeDpiStages(d, n).has_value(); }},
        {"colours", 22,
         [](const std::uint8_t* d, std::size_t n) { return DecodeDpiColours(d, n).has_value(); }},
        {"lighting", 6,
         [](const std::uint8_t* d, std::size_t n) { return DecodeLighting(d, n).has_value(); }},
        {"lift-off", 7, [](const std::uint8_t* d, std::size_t n) { return DecodeLiftOff(d, n).has_value(); }},
        {"power", 8,
         [](const std::uint8_t* d, std::size_t n) { return DecodePowerOptions(d, n).has_value(); }},
        {"firmware", 6,
         [](const std::uint8_t* d, std::size_t n) { return DecodeFirmwareVersion(d, n).has_value(); }},
        {"status", 2, [](const std::uint8_t* d, std::size_t n) { return IsAcceptedReply(d, n); }},
    };
    for (const ShortInputCase& c : cases) {
        // Exactly the bytes given, in a buffer of its own so a read beyond it is caught by ASan.
        for (std::size_t n = 0; n <= c.needed; ++n) {
            std::vector<std::uint8_t> bytes(n, 0);
            // Every length below the needed one must fail and the needed one must succeed, so a
            // decoder that checks one byte too few or too many shows up; rate needs 5, the
            // four-byte header plus one rate byte.
            EXPECT_EQ(c.decodes(n == 0 ? nullptr : bytes.data(), n), n == c.needed)
                << c.name << " length " << n;
        }
        // A null pointer with a plausible length must be refused rather than read.
        EXPECT_FALSE(c.decodes(nullptr, 64)) << c.name;
    }
}

TEST(ReplyDecodersTest, StatusOtherThanZeroIsNotAnAnswer) {
    std::vector<std::uint8_t> reply = Reply(0x12, {0x01});
    EXPECT_TRUE(IsAcceptedReply(reply.data(), reply.size()));
    reply[1] = 0x01;
    // Any nonzero status byte marks the reply as not an answer, whatever the payload.
    EXPECT_FALSE(IsAcceptedReply(reply.data(), reply.size()));
}

TEST(ReplyDecodersTest, DecodesEachReadReply) {
    const auto rate = Reply(0x12, {0x20});
    EXPECT_EQ(DecodeReportRate(rate.data(), rate.size()), 0x20);

    const auto dpi =
        Reply(0x13, {0x25, 0x10, 0x00, 0x10, 0x00, 0x20, 0x01, 0x20, 0x01, 0xFF, 0x00, 0xFF, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0xCD, 0xAB, 0xCD, 0xAB, 0x01, 0x00, 0x01, 0x00});
    EXPECT_EQ(DecodeDpiStages(dpi.data(), dpi.size()), (DpiStages{2, 5, {0x10, 0x120, 0xFF, 0, 0xABCD, 1}}));

    const auto colours =
        Reply(0x14, {0xF1, 0x09, 0x00, 0x00, 0x6B, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF, 0xFF, 0xFF});
    const auto decoded_colours = DecodeDpiColours(colours.data(), colours.size());
    ASSERT_TRUE(decoded_colours);
    // Colours are three bytes each, low byte first: F1 09 00 reads as 0x0009F1.
    EXPECT_EQ(*decoded_colours,
              (std::array<std::uint32_t, 6>{0x0009F1, 0xEF6B00, 0x030201, 0x060504, 0x090807, 0xFFFFFF}));

    const auto light = Reply(0x15, {0x03, 0xA7});
    // One byte carries two nibbles: 0xA7 splits into 0xA and 0x7.
    EXPECT_EQ(DecodeLighting(light.data(), light.size()), (LightingState{3, 0xA, 0x7}));

    const auto lift = Reply(0x16, {0x02, 0x01, 0x00});
    EXPECT_EQ(DecodeLiftOff(lift.data(), lift.size()), (LiftOffState{2, true, false}));
    const auto lift_other = Reply(0x16, {0x01, 0x02, 0x01});  // only 1 means on
    EXPECT_EQ(DecodeLiftOff(lift_other.data(), lift_other.size()), (LiftOffState{1, false, true}));

    const auto power = Reply(0x17, {6, 1, 0, 12});
    EXPECT_EQ(DecodePowerOptions(power.data(), power.size()), (PowerOptions{6, 1, 0, 12}));

    const auto version = Reply(0x20, {0x01, 0x23});
    const auto decoded_version = DecodeFirmwareVersion(version.data(), version.size());
    ASSERT_TRUE(decoded_version);
    // Each byte prints as two hex digits with the string's leading zero dropped, so 01 23 gives
    // 123 while 1A 05 keeps its inner zero.
    EXPECT_EQ(FormatFirmwareVersion(*decoded_version), "123");
    EXPECT_EQ(FormatFirmwareVersion({0x1A, 0x05}), "1A05");
}

struct NotificationCase {
    std::vector<std::uint8_t> bytes;
    std::optional<Notification> expected;
};

TEST(ReplyDecodersTest, Notifications) {
    // A link-state notification needs four bytes and reads connected only for 1, so 0x02 gives
    // false while the other two bytes are still kept; a DPI-stage notification splits its second
    // byte into nibbles and ignores trailing bytes; any other first byte yields nothing.
    const NotificationCase cases[] = {
        {{0xC0, 0x01, 0x64, 0x01}, LinkStateNotification{true, 0x64, 0x01}},
        {{0xC0, 0x00, 0x00, 0x00}, LinkStateNotification{false, 0, 0}},
        {{0xC0, 0x02, 0x10, 0x20}, LinkStateNotification{false, 0x10, 0x20}},
        {{0xC0, 0x01, 0x64}, std::nullopt},  // too short for battery byte B
        {{0xC2, 0x25}, DpiStageNotification{2, 5}},
        {{0xC2, 0x06, 0xFF, 0xFF}, DpiStageNotification{0, 6}},
        {{0xC2}, std::nullopt},
        {{}, std::nullopt},
        {{0x00, 0x01, 0x02, 0x03}, std::nullopt},
        {{0xC1, 0x01, 0x02, 0x03}, std::nullopt},
        {{0x13, 0x00, 0x00, 0x00}, std::nullopt},
        {{0xFF, 0x01, 0x01, 0x01}, std::nullopt},
    };
    for (const NotificationCase& c : cases) {
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_EQ(DecodeNotification(bytes.empty() ? nullptr : bytes.data(), bytes.size()), c.expected)
            << "first byte " << (bytes.empty() ? -1 : bytes[0]) << " length " << bytes.size();
    }
}

}  // namespace
}  // namespace tarnwick

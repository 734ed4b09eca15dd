/*
 * Checks the builders that lay out the mouse's output reports: read requests, single settings
 * writes, macro packets and the checksum. Each builder returns an OutputReport whose bytes are
 * compared offset by offset against a sparse map in which unlisted offsets must be zero, together
 * with a write_length of 33 or 65. The checksum is a separate step: builders leave it alone and
 * ApplyChecksum fills byte 32 from bytes 5 to 31. Macro tests trace how a long event stream is cut
 * into 27-byte slices with a packed sequence byte, and where the packet limit refuses it.
 */
#include "device/output_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using Bytes = std::map<std::size_t, std::uint8_t>;  // offset -> value; every other byte is zero

// Compares the whole frame rather than just the listed offsets, so a builder that writes a stray
// byte anywhere fails here.
void ExpectReport(const OutputReport& report, std::size_t write_length, const Bytes& expected,
                  const std::string& name) {
    EXPECT_EQ(report.write_length, write_length) << name;
    for (std::size_t i = 0; i < report.bytes.size(); ++i) {
        const auto it = expected.find(i);
        EXPECT_EQ(report.bytes[i], it == expected.end() ? 0 : it->second) << name << " byte " << i;
    }
}

TEST(OutputReportTest, ReadRequestsCarryOnlyTheirCode) {
    for (std::uint8_t code : {cmd::kReadDeviceInfo, cmd::kReadOpen, cmd::kReadReportRate, cmd::kReadDpiStages,
                              cmd::kReadDpiColours, cmd::kReadLighting, cmd::kReadLiftOff,
                              cmd::kReadPowerOptions, cmd::kReadFirmwareVersion}) {
        OutputReport report = BuildReadRequest(code);
        // The checksum is applied to show it stays zero: a read request's bytes 5 to 31 are all
        // zero, so their sum is zero too.
        ApplyChecksum(report);
        ExpectReport(report, 33, {{1, code}}, "read " + std::to_string(code));
    }
}

struct BuilderCase {
    std::string name;
    OutputReport report;
    std::size_t write_length;
    Bytes bytes;
};

TEST(OutputReportTest, SingleWritesLayOutTheirPayload) {
    // The second and third fields of a setting are packed as two nibbles of byte 6, so {0, 3, 2}
    // gives 0x32 and {1, 4, 0xF} gives 0x4F.
    LightingSetting plain{0, 3, 2, {}};
    LightingSetting effect4{4, 1, 1, {}};
    LightingSetting effect1{1, 4, 0xF, {}};
    LightingSetting single{3, 2, 5, {0x112233}};
    // A mode with no known layout keeps only bytes 1 and 3, the ones every write sets; its colour
    // and fields are dropped.
    LightingSetting unknown{9, 3, 3, {0x445566}};
    const std::array<std::uint32_t, 6> colours = {0x0009F1, 0xEF6B00, 0x4CF500, 0x20A3FF, 0xFFFF00, 0xC9018F};
    std::vector<std::uint8_t> short_table = {1, 2, 3};
    const BuilderCase cases[] = {
        {"rate", BuildSetReportRate(rate::k2000Hz), 65, {{1, 0x02}, {3, 1}, {4, 1}, {5, 0x10}}},
        {"dpi stages",
         BuildSetDpiStages({2, 5, {0x0010, 0x0120, 0x00FF, 0, 0xABCD, 1}}),
         33,
         {{1, 0x03},
          {3, 1},
          {4, 0x25},
          {5, 0x25},
          {6, 0x10},
          {8, 0x10},
          {10, 0x20},
          {11, 0x01},
          {12, 0x20},
          {13, 0x01},
          {14, 0xFF},
          {16, 0xFF},
          {22, 0xCD},
          {23, 0xAB},
          {24, 0xCD},
          {25, 0xAB},
          {26, 0x01},
          {28, 0x01}}},
        {"dpi colours", BuildSetDpiColours(colours), 65, {{1, 0x04},  {3, 1},     {4, 0x12},  {5, 0xF1},
                                                          {6, 0x09},  {8, 0x00},  {9, 0x6B},  {10, 0xEF},
                                                          {11, 0x00}, {12, 0xF5}, {13, 0x4C}, {14, 0xFF},
                                                          {15, 0xA3}, {16, 0x20}, {17, 0x00}, {18, 0xFF},
                                                          {19, 0xFF}, {20, 0x8F}, {21, 0x01}, {22, 0xC9}}},
        {"lighting 0", BuildSetLighting(plain), 65, {{1, 0x05}, {3, 1}, {4, 0x02}, {5, 0}, {6, 0x32}}},
        {"lighting 4", BuildSetLighting(effect4), 65, {{1, 0x05}, {3, 1}, {4, 0x02}, {5, 4}, {6, 0x11}}},
        {"lighting 1",
         BuildSetLighting(effect1),
         65,
         {{1, 0x05}, {3, 1}, {4, 0x03}, {5, 1}, {6, 0x4F}, {7, 0}}},
        {"lighting 3",
         BuildSetLighting(single),
         65,
         {{1, 0x05}, {3, 1}, {4, 0x05}, {5, 3}, {6, 0x25}, {7, 0x33}, {8, 0x22}, {9, 0x11}}},
        {"lighting unknown", BuildSetLighting(unknown), 65, {{1, 0x05}, {3, 1}}},
        {"lift-off both",
         BuildSetLiftOff(2, true, true),
         65,
         {{1, 0x06}, {3, 1}, {4, 5}, {5, 2}, {6, 1}, {7, 1}}},
        {"lift-off second", BuildSetLiftOff(1, true, false), 65, {{1, 0x06}, {3, 1}, {4, 5}, {5, 1}, {6, 1}}},
        {"lift-off first", BuildSetLiftOff(1, false, true), 65, {{1, 0x06}, {3, 1}, {4, 5}, {5, 1}, {7, 1}}},
        {"power",
         BuildSetPowerOptions({6, 1, 0, 20}),
         65,
         {{1, 0x07}, {3, 1}, {4, 4}, {5, 6}, {6, 1}, {8, 20}}},
        {"key table short",
         BuildSetKeyTable(short_table),
         33,
         {{1, 0x09}, {3, 1}, {4, 0x0F}, {5, 1}, {6, 2}, {7, 3}}},
        {"cycle rate", BuildCycleReportRate(), 33, {{1, 0x0D}, {3, 1}, {4, 1}, {5, 1}}},
        {"restore lighting", BuildRestoreLighting(), 33, {{1, 0x0E}, {3, 1}, {4, 1}, {5, 1}}},
        {"factory reset", BuildFactoryReset(), 33, {{1, 0x0F}, {3, 1}, {4, 1}, {5, 0xFF}}},
    };
    for (const BuilderCase& c : cases) ExpectReport(c.report, c.write_length, c.bytes, c.name);
}

TEST(OutputReportTest, ColourCycleCarriesSevenColoursLowByteFirst) {
    LightingSetting setting{
        2, 0xA, 0x3, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112, 0x131415}};
    const OutputReport report = BuildSetLighting(setting);
    // 24 is the mode, the packed nibble byte and the colour count, plus seven colours of three
    // bytes each.
    EXPECT_EQ(report.bytes[4], 0x18);  // 24 payload bytes follow
    EXPECT_EQ(report.bytes[5], 2);
    EXPECT_EQ(report.bytes[6], 0xA3);
    EXPECT_EQ(report.bytes[7], 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(report.bytes[8 + 3 * c], setting.colours[c] & 0xFF) << c;
        EXPECT_EQ(report.bytes[9 + 3 * c], (setting.colours[c] >> 8) & 0xFF) << c;
        EXPECT_EQ(report.bytes[10 + 3 * c], setting.colours[c] >> 16) << c;
    }
    // Nothing past the last colour is written, including the checksum byte 32.
    for (std::size_t i = 29; i < report.bytes.size(); ++i) EXPECT_EQ(report.bytes[i], 0) << i;
}

TEST(OutputReportTest, KeyTableSendsTheFirstTwentySevenBytes) {
    std::vector<std::uint8_t> table(63);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i + 1);
    const OutputReport report = BuildSetKeyTable(table);
    // A 63-byte table is cut to the 27 payload bytes from offset 5 to 31; the rest does not appear
    // in this frame.
    for (int i = 0; i < 27; ++i) EXPECT_EQ(report.bytes[5 + i], i + 1);
    EXPECT_EQ(report.bytes[32], 0);  // the builder leaves the checksum alone
    EXPECT_EQ(report.bytes[33], 0);
}

TEST(OutputReportTest, ChecksumIsTheSumOfBytesFiveToThirtyOne) {
    OutputReport report;
    for (std::size_t i = 0; i < report.bytes.size(); ++i) report.bytes[i] = 0xFF;
    report.bytes[32] = 0;
    // 27 × 255 = 6885 and 6885 mod 256 = 229: the sum is kept in one byte, and the 0xFF bytes
    // outside 5 to 31 do not count.
    EXPECT_EQ(FrameChecksum(report), (27 * 0xFF) % 256);
    OutputReport rate = BuildSetReportRate(rate::k8000Hz);
    ApplyChecksum(rate);
    EXPECT_EQ(rate.bytes[32], 0x40);
}

MacroEventEntry Press(std::uint8_t code, std::uint16_t pause) {
    return {macrokind::kKeyPress, pause, code};
}

TEST(OutputReportTest, ShortMacroGoesInOnePacket) {
    const std::vector<MacroEventEntry> entries = {Press(0x04, 50), {macrokind::kKeyRelease, 1, 0x04}};
    const auto packets = BuildMacroPackets(5, entries);
    ASSERT_EQ(packets.size(), 1u);
    // Byte 4 is the payload length 9: the macro number 5 plus two four-byte entries, each a kind
    // byte, a pause low byte first (50 = 0x32 0x00) and the key code.
    ExpectReport(packets[0], 33,
                 {{1, 0x08},
                  {3, 0x01},
                  {4, 9},
                  {5, 0x05},
                  {6, 0x30},
                  {7, 0x32},
                  {9, 0x04},
                  {10, 0xB0},
                  {11, 0x01},
                  {13, 0x04}},
                 "macro of two entries");
}

struct MacroSplitCase {
    std::size_t entries;
    std::vector<std::uint8_t> sequences;
    std::vector<std::uint8_t> lengths;
};

TEST(OutputReportTest, LongMacrosAreCutIntoNumberedSlices) {
    // The payload is 1 + 4 × entries bytes cut into 27-byte slices, so 7 entries give 29 bytes,
    // sent as 27 and 2. Each sequence byte holds the packet index in its high nibble and the
    // packet count in its low one, as 0x12 for the second of two.
    const MacroSplitCase cases[] = {
        {0, {0x01}, {1}},
        {6, {0x01}, {25}},
        {7, {0x02, 0x12}, {27, 2}},
        {13, {0x02, 0x12}, {27, 26}},
        {20, {0x03, 0x13, 0x23}, {27, 27, 27}},
    };
    for (const MacroSplitCase& c : cases) {
        std::vector<MacroEventEntry> entries;
        for (std::size_t i = 0; i < c.entries; ++i)
            entries.push_back(Press(static_cast<std::uint8_t>(i), 300));
        const auto packets = BuildMacroPackets(3, entries);
        ASSERT_EQ(packets.size(), c.sequences.size()) << c.entries;
        std::vector<std::uint8_t> joined;
        for (std::size_t p = 0; p < packets.size(); ++p) {
            EXPECT_EQ(packets[p].bytes[1], 0x08);
            EXPECT_EQ(packets[p].bytes[3], c.sequences[p]) << c.entries << " packet " << p;
            EXPECT_EQ(packets[p].bytes[4], c.lengths[p]) << c.entries << " packet " << p;
            EXPECT_EQ(packets[p].write_length, 33u);
            joined.insert(joined.end(), packets[p].bytes.begin() + 5,
                          packets[p].bytes.begin() + 5 + c.lengths[p]);
        }
        // Rejoining the slices must give back the macro number followed by every entry in order,
        // with nothing lost or repeated at a cut.
        ASSERT_EQ(joined.size(), 1 + 4 * c.entries);
        EXPECT_EQ(joined[0], 3);
        for (std::size_t i = 0; i < c.entries; ++i) {
            EXPECT_EQ(joined[1 + 4 * i], 0x30);
            EXPECT_EQ(joined[2 + 4 * i], 300 & 0xFF);
            EXPECT_EQ(joined[3 + 4 * i], 300 >> 8);
            EXPECT_EQ(joined[4 + 4 * i], i);
        }
    }
}

TEST(OutputReportTest, MacroNeedingASixteenthPacketIsRefused) {
    std::vector<MacroEventEntry> entries(101, Press(4, 1));
    // 101 entries make 1 + 404 = 405 bytes, exactly 15 slices of 27, and the last sequence byte
    // 0xEF is index 14 of 15; one more entry would need a sixteenth packet, and then the builder
    // returns no packets at all.
    EXPECT_EQ(BuildMacroPackets(0, entries).size(), 15u);
    EXPECT_EQ(BuildMacroPackets(0, entries).back().bytes[3], 0xEF);
    entries.push_back(Press(4, 1));
    EXPECT_TRUE(BuildMacroPackets(0, entries).empty());
}

}  // namespace
}  // namespace tarnwick

/*
 * Checks the firmware upload. It tests Crc16Modbus against fixed values and the layout of the
 * start, end and data reports. It also tests the order FirmwareTransfer keeps: a start report,
 * data reports of up to three 16-byte blocks, then an end report. The fixture swaps delivery,
 * progress and sleep for recorders, so a test can fail one delivery by its number and compare what
 * was sent, the percentages and the pauses. The last two tests run the transfer through
 * HidDeviceManager's update channel on a FakeHidBackend, where scripted write results and reads
 * decide whether a report counts as delivered.
 */
#include "device/firmware_transfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string_view>

#include "device/fake_hid_backend.h"
#include "device/hid_device_manager.h"

namespace tarnwick {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the characters as bytes, so CRC inputs can be written as text.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> Image(std::size_t length) {
    std::vector<std::uint8_t> image(length);
    // Byte i is the low byte of 7i+1, so a misplaced or repeated block shows up as wrong bytes.
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return image;
}

FirmwareReport ExpectedControl(std::uint8_t kind, std::uint8_t arg) {
    FirmwareReport report;
    // A control report is 0xFF except for its header and argument bytes. The start report is kind
    // 0x02 with argument 0x01, and the end report is kind 0x06 with argument 0x02.
    report.fill(0xFF);
    report[0] = 0x05;
    report[1] = 0x02;
    report[2] = kind;
    report[3] = 0x00;
    report[4] = arg;
    return report;
}

TEST(Crc16ModbusTest, KnownVectors) {
    // This is the usual check input for this CRC.
    EXPECT_EQ(Crc16Modbus(Bytes("123456789")), 0x4B37);
    // A Modbus read request: 01 03 00 00 00 01 travels with CRC bytes 84 0A.
    const std::uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(Crc16Modbus(request), 0x0A84);
    // With no bytes the register keeps its start value 0xFFFF.
    EXPECT_EQ(Crc16Modbus({}), 0xFFFF);
}

TEST(FirmwareReportTest, ControlReports) {
    EXPECT_EQ(MakeFirmwareStartReport(), ExpectedControl(0x02, 0x01));
    EXPECT_EQ(MakeFirmwareEndReport(), ExpectedControl(0x06, 0x02));
}

// Checks one block of a data report: number, image bytes (0xFF padded) and CRC over both.
void ExpectBlock(const FirmwareReport& report, std::size_t slot, std::uint16_t number,
                 std::span<const std::uint8_t> data) {
    // Each block is 20 bytes starting at offset 4: number (2), data (16), CRC (2). Slot 2, for
    // example, starts at 4 + 40 = 44.
    const std::uint8_t* block = report.data() + 4 + slot * 20;
    EXPECT_EQ(block[0], number & 0xFF) << "slot " << slot;
    EXPECT_EQ(block[1], number >> 8) << "slot " << slot;
    std::vector<std::uint8_t> crc_input = {block[0], block[1]};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t expected = i < data.size() ? data[i] : 0xFF;
        EXPECT_EQ(block[2 + i], expected) << "slot " << slot << " byte " << i;
        crc_input.push_back(expected);
    }
    // The CRC covers the block number as well as the padded data, 18 bytes in all.
    const std::uint16_t crc = Crc16Modbus(crc_input);
    EXPECT_EQ(block[18], crc & 0xFF) << "slot " << slot;
    EXPECT_EQ(block[19], crc >> 8) << "slot " << slot;
}

void ExpectHeader(const FirmwareReport& report, std::uint8_t kind) {
    EXPECT_EQ(report[0], 0x05);
    EXPECT_EQ(report[1], 0x02);
    EXPECT_EQ(report[2], kind);
    EXPECT_EQ(report[3], 0x00);
}

TEST(FirmwareReportTest, BlankBlockCrcIsThatOfItsEighteenBytes) {
    const FirmwareReport report = MakeFirmwareDataReport(std::vector<std::uint8_t>(16, 0xFF), 0);
    std::vector<std::uint8_t> input = {0x00, 0x00};
    input.insert(input.end(), 16, 0xFF);
    const std::uint16_t crc = Crc16Modbus(input);
    // Bytes 22 and 23 are block 0's CRC, at 4 + 18.
    EXPECT_EQ(report[22], crc & 0xFF);
    EXPECT_EQ(report[23], crc >> 8);
    // Kind 0x14 is 20, the length of one block. Two and three blocks give 0x28 and 0x3C.
    ExpectHeader(report, 0x14);
    ExpectBlock(report, 0, 0, std::vector<std::uint8_t>(16, 0xFF));
    // Slots without a block stay 0xFF.
    EXPECT_TRUE(std::all_of(report.begin() + 24, report.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(FirmwareReportTest, BlockNumbersAreLowByteFirst) {
    const auto image = Image(48);
    // Going from 0x01FF to 0x0200 makes the carry into the high byte visible.
    const FirmwareReport report = MakeFirmwareDataReport(image, 0x01FF);
    ExpectHeader(report, 0x3C);
    ExpectBlock(report, 0, 0x01FF, std::span(image).subspan(0, 16));
    ExpectBlock(report, 1, 0x0200, std::span(image).subspan(16, 16));
    ExpectBlock(report, 2, 0x0201, std::span(image).subspan(32, 16));
}

// Records what a transfer delivers, with scripted delivery failures.
class FirmwareTransferTest : public ::testing::Test {
  protected:
    FirmwareTransferResult Run(const std::vector<std::uint8_t>& image) {
        // Delivery fails only for the fail_at-th report, with the start report counted as 1.
        FirmwareTransfer transfer(
            [this](const FirmwareReport& report) {
                sent.push_back(report);
                return sent.size() != fail_at;
            },
            [this](int percent) { progress.push_back(percent); },
            [this](std::chrono::milliseconds ms) { sleeps.push_back(int(ms.count())); });
        return transfer.Transfer(image);
    }

    std::size_t fail_at = 0;  // 1-based number of the delivery that fails; 0 = none
    std::vector<FirmwareReport> sent;
    std::vector<int> progress;
    std::vector<int> sleeps;
};

TEST_F(FirmwareTransferTest, NinetySixBytesAreTwoFullReports) {
    // 96 bytes are exactly two full reports of three 16-byte blocks each.
    const auto image = Image(96);
    const auto result = Run(image);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], MakeFirmwareStartReport());
    ExpectHeader(sent[1], 0x3C);
    for (std::size_t b = 0; b < 3; ++b) ExpectBlock(sent[1], b, b, std::span(image).subspan(16 * b, 16));
    ExpectHeader(sent[2], 0x3C);
    for (std::size_t b = 0; b < 3; ++b)
        ExpectBlock(sent[2], b, 3 + b, std::span(image).subspan(48 + 16 * b, 16));
    EXPECT_EQ(sent[3], MakeFirmwareEndReport());
    // After the k-th of n full reports the progress is 90 * k / n + 10. With n = 2 that gives 55
    // and then 100.
    EXPECT_THAT(progress, ElementsAre(55, 100));
    EXPECT_THAT(sleeps, ElementsAre(10, 10));
    EXPECT_TRUE(result.started && result.data_complete && result.ended);
    EXPECT_EQ(result.data_reports_sent, 2);
}

TEST_F(FirmwareTransferTest, HundredBytesEndWithOneShortBlock) {
    // 100 bytes are two full reports (96 bytes) plus 4 left over, so a one-block report numbered 6
    // follows.
    const auto image = Image(100);
    Run(image);
    ASSERT_EQ(sent.size(), 5u);
    const FirmwareReport& last = sent[3];
    ExpectHeader(last, 0x14);
    ExpectBlock(last, 0, 6, std::span(image).subspan(96, 4));
    EXPECT_TRUE(std::all_of(last.begin() + 24, last.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(sent[4], MakeFirmwareEndReport());
    EXPECT_THAT(progress, ElementsAre(55, 100));  // the short report shows no progress
}

TEST_F(FirmwareTransferTest, FortyBytesAreOneReportOfThreeBlocks) {
    // 40 bytes fall short of a full 48-byte report, so this one report is a short one: no progress
    // and no pause.
    const auto image = Image(40);
    Run(image);
    ASSERT_EQ(sent.size(), 3u);
    ExpectHeader(sent[1], 0x3C);
    ExpectBlock(sent[1], 0, 0, std::span(image).subspan(0, 16));
    ExpectBlock(sent[1], 1, 1, std::span(image).subspan(16, 16));
    ExpectBlock(sent[1], 2, 2, std::span(image).subspan(32, 8));
    EXPECT_THAT(progress, IsEmpty());
    EXPECT_THAT(sleeps, IsEmpty());
}

TEST_F(FirmwareTransferTest, ShortLastReportsCarryAsManyBlocksAsNeeded) {
    struct Case {
        std::size_t length;
        std::uint8_t kind;
    } cases[] = {{1, 0x14}, {16, 0x14}, {17, 0x28}, {32, 0x28}, {33, 0x3C}, {47, 0x3C}};
    for (const Case& c : cases) {
        sent.clear();
        Run(Image(c.length));
        ASSERT_EQ(sent.size(), 3u) << c.length;
        EXPECT_EQ(sent[1][2], c.kind) << c.length;
    }
}

TEST_F(FirmwareTransferTest, EmptyImageSendsStartAndEnd) {
    // With no bytes to send, no data report goes out and the data phase still counts as complete.
    const auto result = Run({});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(result.data_complete);
    EXPECT_EQ(sent[1], MakeFirmwareEndReport());
}

TEST_F(FirmwareTransferTest, FailedStartSendsNothingMore) {
    fail_at = 1;
    // The start report is delivery 1. When it fails, neither data nor the end report is sent.
    const auto result = Run(Image(96));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.ended);
    EXPECT_THAT(progress, IsEmpty());
}

TEST_F(FirmwareTransferTest, FailedDataReportEndsDataPhaseButNotTheEnd) {
    fail_at = 3;  // start, first data report, second data report fails
    // Four full reports plus 5 bytes gives n = 4, so after the first report the progress is 90 / 4
    // + 10 = 32 in integer division.
    const auto result = Run(Image(4 * 48 + 5));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3], MakeFirmwareEndReport());
    EXPECT_THAT(progress, ElementsAre(32));  // 90 * 1 / 4 + 10
    EXPECT_THAT(sleeps, ElementsAre(10));
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.data_complete);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.data_reports_sent, 1);
}

TEST_F(FirmwareTransferTest, FailedShortReportStillSendsTheEnd) {
    fail_at = 3;
    // The full report is delivery 2, so delivery 3 is the 10-byte short report. The end report
    // still follows it.
    const auto result = Run(Image(48 + 10));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3], MakeFirmwareEndReport());
    EXPECT_FALSE(result.data_complete);
}

TEST_F(FirmwareTransferTest, LargeImageNumbersBlocksAcrossTheWholeImage) {
    // 65536 bytes are 4096 blocks. 1365 full reports carry blocks 0..4094, and one short report
    // carries block 4095.
    const auto image = Image(64 * 1024);
    Run(image);
    ASSERT_EQ(sent.size(), 2u + 1365u + 1u);
    ExpectBlock(sent[1365], 2, 4094, std::span(image).subspan(4094 * 16, 16));
    ExpectHeader(sent[1366], 0x14);
    ExpectBlock(sent[1366], 0, 4095, std::span(image).subspan(4095 * 16, 16));
    EXPECT_EQ(progress.size(), 1365u);
    // 90 * 1 / 1365 is 0 in integer arithmetic, so the first percentage is just the base 10.
    EXPECT_EQ(progress.front(), 10);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The pauses total 20 ms, the same as for two reports, even across 1365 reports.
    EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), 0), 20);
}

// The same transfer through the manager's update channel and its delivery rule.
TEST(FirmwareTransferThroughManagerTest, UsesTheUpdateChannelAndItsDeliveryRule) {
    auto owned = std::make_unique<testing::FakeHidBackend>();
    HidDeviceInfo info;
    info.path = "/dev/hidraw9";
    info.vendor_id = 0x1209;
    info.product_id = 0x5A01;
    // The interface carries the update usage page and usage. Until OpenUpdateInterface is called,
    // the manager has no update channel.
    info.usage_page = kUpdateUsagePage;
    info.usage = kUpdateUsage;
    auto update = owned->Add(info);
    std::vector<int> sleeps;
    auto record = [&sleeps](std::chrono::milliseconds ms) { sleeps.push_back(int(ms.count())); };
    HidDeviceManager manager(std::move(owned), record);

    std::vector<int> progress;
    auto on_progress = [&progress](int percent) { progress.push_back(percent); };
    // Without an update channel nothing is sent.
    EXPECT_FALSE(TransferFirmware(manager, Image(96), on_progress, record).started);
    EXPECT_TRUE(update->writes.empty());

    ASSERT_TRUE(manager.OpenUpdateInterface(0x1209, 0x5A01));
    update->write_results = {64, -1, -1};  // the first data report needs the retry
    update->QueueRead({0x05, 0x02});
    const auto result = TransferFirmware(manager, Image(96), on_progress, record);
    EXPECT_TRUE(result.started && result.data_complete && result.ended);
    ASSERT_EQ(update->writes.size(), 5u);
    EXPECT_EQ(update->writes[1], update->writes[2]);
    // writes[1] and [2] are the same data report. The start got 64 bytes and both writes of that
    // report got -1, yet with the queued 05 02 reply the report counts as delivered. The 3 and 5
    // ms sleeps come before the two 10 ms pauses.
    EXPECT_THAT(sleeps, ElementsAre(3, 5, 10, 10));
    EXPECT_THAT(progress, ElementsAre(55, 100));
    EXPECT_TRUE(manager.HasUpdateInterface());  // stays open after the transfer
}

TEST(FirmwareTransferThroughManagerTest, DeviceGoneMidTransferStopsData) {
    auto owned = std::make_unique<testing::FakeHidBackend>();
    HidDeviceInfo info;
    info.path = "/dev/hidraw9";
    info.vendor_id = 0x1209;
    info.product_id = 0x5A01;
    info.usage_page = kUpdateUsagePage;
    auto update = owned->Add(info);
    HidDeviceManager manager(std::move(owned), nullptr);
    ASSERT_TRUE(manager.OpenUpdateInterface(0x1209, 0x5A01));
    // The start and the first data report go through, and every later write fails.
    update->write_results = {64, 64, -1, -1, -1, -1};
    // The only scripted read fails and later reads time out. So neither the second data report nor
    // the end report counts as delivered.
    update->QueueFailure();
    const auto result = TransferFirmware(manager, Image(48 * 5), nullptr, nullptr);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.data_complete);
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(result.data_reports_sent, 1);
    EXPECT_EQ(update->writes.size(), 6u);  // start, data, then the failed data and end twice each
}

}  // namespace
}  // namespace tarnwick

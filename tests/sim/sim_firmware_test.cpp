/*
 * Drives the simulated firmware endpoint with hand-built 64-byte reports, first directly through
 * SimFirmwareEndpoint::Accept and then through SimBackend's firmware interface. The helpers build
 * control reports and data reports. Each data report holds 20-byte blocks made of a little-endian
 * block number, 16 image bytes and a CRC-16/Modbus over those 18 bytes, with unused space filled
 * with 0xFF. The tests check that a transfer needs a start report first, that blocks are rebuilt
 * in order into state().image, and that bad CRCs, gaps, dirty fill and short reports are each
 * counted. The backend tests add a device removal and an injected write failure in the middle of a
 * transfer.
 */
#include "sim/sim_firmware.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_backend.h"

namespace tarnwick::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes 0 and 1 are the same header the data reports use, byte 3 is zero and the rest stays 0xFF
// fill. In these tests kind 0x02 with arg 0x01 sets started, and kind 0x06 with arg 0x02 sets
// ended.
Bytes Control(std::uint8_t kind, std::uint8_t arg) {
    Bytes report(64, 0xFF);
    report[0] = 0x05;
    report[1] = 0x02;
    report[2] = kind;
    report[3] = 0x00;
    report[4] = arg;
    return report;
}

// One data report holding the blocks `first`.. of `image`, written out by hand.
Bytes Data(const Bytes& image, int first, int blocks) {
    Bytes report(64, 0xFF);
    report[0] = 0x05;
    report[1] = 0x02;
    // Byte 2 is the payload length. Three blocks give 60, which with the 4-byte header fills the
    // 64-byte report exactly, so at most three blocks fit.
    report[2] = static_cast<std::uint8_t>(20 * blocks);
    report[3] = 0x00;
    for (int b = 0; b < blocks; ++b) {
        std::uint8_t* block = report.data() + 4 + 20 * b;
        const int number = first + b;
        block[0] = static_cast<std::uint8_t>(number);
        block[1] = static_cast<std::uint8_t>(number >> 8);
        for (int i = 0; i < 16; ++i) {
            // Block n covers image bytes 16n..16n+15, and any byte past the end of the image is
            // padded with 0xFF. For example, block 6 of a 100-byte image holds bytes 96..99 and
            // then twelve 0xFF.
            const std::size_t at = static_cast<std::size_t>(number) * 16 + i;
            block[2 + i] = at < image.size() ? image[at] : 0xFF;
        }
        const std::uint16_t crc = Crc16Modbus(block, 18);
        block[18] = static_cast<std::uint8_t>(crc);
        block[19] = static_cast<std::uint8_t>(crc >> 8);
    }
    return report;
}

Bytes Image(std::size_t size) {
    Bytes image(size);
    // Byte i is (7i + 3) mod 256, giving 3, 10, 17 and so on, so neighbouring blocks differ and a
    // block stored in the wrong place fails the comparison.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

TEST(SimFirmwareTest, Crc16ModbusCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc16Modbus(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x4B37);
    // An empty input must leave the CRC at its initial value 0xFFFF.
    EXPECT_EQ(Crc16Modbus(nullptr, 0), 0xFFFF);
}

TEST(SimFirmwareTest, ReassemblesAnImageWithAShortLastReport) {
    const Bytes image = Image(100);  // blocks 0..6, the last holding 4 bytes
    SimFirmwareEndpoint endpoint;
    const Bytes reports[] = {Control(0x02, 0x01), Data(image, 0, 3), Data(image, 3, 3), Data(image, 6, 1),
                             Control(0x06, 0x02)};
    for (const Bytes& r : reports) EXPECT_TRUE(endpoint.Accept(r.data(), r.size()));
    const SimFirmwareState& state = endpoint.state();
    EXPECT_TRUE(state.Clean());
    // The seven blocks arrive in three reports of 3, 3 and 1 blocks. The image is kept in whole
    // blocks, 7 × 16 = 112 bytes, so the tail of block 6 is the 0xFF padding.
    EXPECT_EQ(state.blocks, 7);
    EXPECT_EQ(state.data_reports, 3);
    ASSERT_EQ(state.image.size(), 112u);
    EXPECT_EQ(Bytes(state.image.begin(), state.image.begin() + 100), image);
    EXPECT_EQ(Bytes(state.image.begin() + 100, state.image.end()), Bytes(12, 0xFF));
}

TEST(SimFirmwareTest, BadBlocksAndReportsAreCounted) {
    const Bytes image = Image(96);
    SimFirmwareEndpoint endpoint;
    Bytes start = Control(0x02, 0x01);
    EXPECT_FALSE(endpoint.Accept(Data(image, 0, 3).data(), 64));  // data before start
    EXPECT_TRUE(endpoint.Accept(start.data(), start.size()));
    Bytes corrupt = Data(image, 0, 3);
    // Offset 4 + 20 + 5 is byte 5 of block 1, its fourth image byte, so only block 1's CRC fails
    // while blocks 0 and 2 stay valid.
    corrupt[4 + 20 + 5] ^= 0x01;  // one image byte of block 1
    EXPECT_FALSE(endpoint.Accept(corrupt.data(), corrupt.size()));
    EXPECT_EQ(endpoint.state().crc_errors, 1);
    EXPECT_EQ(endpoint.state().sequence_errors, 1);  // block 2 follows a missing block 1
    Bytes dirty_fill = Data(image, 3, 1);
    // Data(image, 3, 1) uses only bytes 4..23, so byte 63 is fill that must be 0xFF. A zero there
    // is one format error, and the 63-byte start below is the other.
    dirty_fill[63] = 0x00;
    EXPECT_FALSE(endpoint.Accept(dirty_fill.data(), dirty_fill.size()));
    EXPECT_FALSE(endpoint.Accept(start.data(), 63));
    EXPECT_EQ(endpoint.state().format_errors, 2);
    const Bytes end = Control(0x06, 0x02);
    EXPECT_TRUE(endpoint.Accept(end.data(), end.size()));
    EXPECT_TRUE(endpoint.state().ended);
    EXPECT_FALSE(endpoint.state().Clean());
    EXPECT_EQ(endpoint.state().image.size(), 16u);  // only block 0
}

TEST(SimFirmwareTest, TransferThroughTheBackendAndRemovalInTheMiddle) {
    SimBackend sim;
    const SimMouseId mouse = sim.CreateMouse({});
    const SimDeviceId cable = sim.PlugCable(mouse);
    auto fw = sim.OpenPath(sim.BackendPath(cable, kSimFirmwareInterface));
    ASSERT_NE(fw, nullptr);
    const Bytes image = Image(40);
    // The writes are a start, one data report of blocks 0..2 covering the 40-byte image, and an
    // end; each Write must report the full 64 bytes.
    for (const Bytes& r : {Control(0x02, 0x01), Data(image, 0, 3), Control(0x06, 0x02)}) {
        ASSERT_EQ(fw->Write(r.data(), r.size()), 64);
    }
    Bytes ack(64);
    EXPECT_EQ(fw->Read(ack.data(), ack.size(), 10), 64);  // only the newest acknowledgement is kept
    EXPECT_EQ(ack[2], 0x00);
    EXPECT_EQ(fw->Read(ack.data(), ack.size(), 10), 0);
    SimFirmwareState state = sim.Firmware(cable);
    EXPECT_TRUE(state.Clean());
    EXPECT_EQ(Bytes(state.image.begin(), state.image.begin() + 40), image);

    const Bytes big = Image(480);
    sim.RemoveOnWrite(cable, kSimFirmwareInterface, 3);  // start, one data report, then gone
    // The third write still returns 64, yet blocks is 3 below, so only the first data report
    // reaches the endpoint. The fourth write and the read then fail with -1.
    EXPECT_EQ(fw->Write(Control(0x02, 0x01).data(), 64), 64);
    EXPECT_EQ(fw->Write(Data(big, 0, 3).data(), 64), 64);
    EXPECT_EQ(fw->Write(Data(big, 3, 3).data(), 64), 64);
    EXPECT_EQ(fw->Write(Data(big, 6, 3).data(), 64), -1);
    EXPECT_EQ(fw->Read(ack.data(), ack.size(), 1000), -1);
    state = sim.Firmware(cable);
    EXPECT_EQ(state.blocks, 3);
    EXPECT_FALSE(state.ended);
    // The endpoint keeps what arrived before the removal: blocks 0..2, 48 bytes, with ended still
    // false.
    EXPECT_EQ(Bytes(state.image.begin(), state.image.end()), Bytes(big.begin(), big.begin() + 48));
}

TEST(SimFirmwareTest, FailedWriteThenReadOfTheAcknowledgement) {
    SimBackend sim;
    const SimDeviceId cable = sim.PlugCable(sim.CreateMouse({}));
    auto fw = sim.OpenPath(sim.BackendPath(cable, kSimFirmwareInterface));
    sim.InjectWriteFailures(cable, kSimFirmwareInterface, 1);
    const Bytes start = Control(0x02, 0x01);
    // The injected failure uses up the first write without delivering it, so started stays false.
    // The retried start is accepted and its acknowledgement can be read.
    EXPECT_EQ(fw->Write(start.data(), 64), -1);
    EXPECT_FALSE(sim.Firmware(cable).started);
    EXPECT_EQ(fw->Write(start.data(), 64), 64);
    Bytes ack(64);
    EXPECT_EQ(fw->Read(ack.data(), ack.size(), 1000), 64);
    EXPECT_TRUE(sim.Firmware(cable).started);
}

}  // namespace
}  // namespace tarnwick::sim
